#pragma once
// How the server's process treats the memory it frees.

namespace qor::lsp {

// A server keeps one large story for hours and reads it again after every typed
// character, each time taking and freeing blocks of some megabytes. By default
// glibc gives such blocks back to the kernel when they are freed and takes them
// again on the next reading, a page fault for every page; this keeps them for
// reuse instead. Called once, before serving; does nothing on another C library.
void KeepFreedMemoryForReuse();

} // namespace qor::lsp
