#!/usr/bin/env python3
"""Speaks raw JSON-RPC to the real `qor-story --lsp`: the life cycle, and input a
client should never send (broken JSON, a wrong Content-Length, an unknown method,
a file never opened, a huge message). Each gets an error answer or a line on
standard error, and the server goes on with its documents.

Usage: run_lsp_protocol_tests.py QOR_STORY_BINARY FIXTURES_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import LspProcess  # noqa: E402

BINARY = os.path.abspath(sys.argv[1])
FIXTURES = os.path.abspath(sys.argv[2])
URI = "file:///story/map.qor"
FAILURES = []


def expect(name, actual, expected):
    if actual != expected:
        FAILURES.append(f"{name}: expected {expected!r}, got {actual!r}")


def error_code(answer):
    return answer.get("error", {}).get("code")


def start():
    server = LspProcess([BINARY, "--lsp"])
    answer = server.call("initialize", {"processId": None, "capabilities": {}, "rootUri": None})
    expect("initialize: encoding", answer["result"]["capabilities"]["positionEncoding"], "utf-16")
    server.notify("initialized", {})
    return server


def story_text():
    with open(os.path.join(FIXTURES, "map.qor"), encoding="cp1252", newline="") as f:
        return f.read()


def definition_line(server):
    """The line the link on "?= Forest" leads to."""
    lines = story_text().splitlines()
    line = next(i for i, text in enumerate(lines) if "?= Forest" in text)
    answer = server.call("textDocument/definition", {
        "textDocument": {"uri": URI},
        "position": {"line": line, "character": lines[line].index("?= Forest") + 4}})
    return answer.get("result", {}).get("range", {}).get("start", {}).get("line")


def test_bad_input():
    server = start()
    server.notify("textDocument/didOpen", {"textDocument": {
        "uri": URI, "languageId": "qor", "version": 1, "text": story_text()}})
    expect("open: diagnostics", [d["message"] for d in server.diagnostics(URI, 1)],
           ["link to missing marker 'Cliffs'", "section 'Attic' is unreachable"])
    forest = next(i for i, text in enumerate(story_text().splitlines()) if text == "$$Forest")

    # Broken JSON: the protocol's parse error, with a null id.
    body = b'{"jsonrpc":"2.0","id":50,"method":'
    server.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
    answer = server.wait_for(lambda m: "error" in m and m.get("id") is None, "the parse error")
    expect("broken JSON: code", error_code(answer), -32700)

    # A Content-Length too short cuts the message: a parse error, then the next
    # message is found and answered.
    body = b'{"jsonrpc":"2.0","id":51,"method":"shutdown"}'
    server.write(b"Content-Length: 10\r\n\r\n" + body)
    answer = server.wait_for(lambda m: "error" in m and m.get("id") is None, "the cut message")
    expect("short length: code", error_code(answer), -32700)
    expect("short length: next message", definition_line(server), forest)

    # No Content-Length at all, and one that is no number: skipped with a log line.
    server.write(b"Content-Type: application/json\r\n\r\n")
    server.wait_for_stderr("header without Content-Length")
    server.write(b"Content-Length: lots\r\n\r\n")
    server.wait_for_stderr("unreadable Content-Length")

    # A huge message is read past, not kept.
    size = 65 << 20
    server.write(b"Content-Length: %d\r\n\r\n" % size)
    chunk = b" " * (1 << 20)
    for _ in range(size >> 20):
        server.write(chunk)
    server.wait_for_stderr("over the limit")

    answer = server.call("textDocument/frobnicate", {"textDocument": {"uri": URI}})
    expect("unknown method: code", error_code(answer), -32601)
    answer = server.call("textDocument/hover", {"textDocument": {"uri": "file:///never.qor"},
                                                "position": {"line": 0, "character": 0}})
    expect("unknown document: code", error_code(answer), -32602)
    server.notify("textDocument/didChange", {"textDocument": {"uri": "file:///never.qor",
                                                              "version": 2},
                                             "contentChanges": [{"text": "x"}]})
    server.wait_for_stderr("not open")
    server.notify("custom/notification", {})
    server.wait_for_stderr("custom/notification")

    # After all that the story is still there, and still follows edits.
    expect("document kept", definition_line(server), forest)
    server.notify("textDocument/didChange", {
        "textDocument": {"uri": URI, "version": 2},
        "contentChanges": [{"range": {"start": {"line": forest, "character": 0},
                                      "end": {"line": forest, "character": 0}},
                            "text": "$$Cliffs\n"}]})
    # The link is mended, which closes the loop of Forest and Höhle: no ending can
    # be reached now. No path reaches the Attic still.
    expect("change: diagnostics", [d["message"] for d in server.diagnostics(URI, 2)],
           ["no way out: sections 'Cliffs', 'Forest', 'H\u00f6hle' loop forever (at the start)",
            "section 'Attic' is unreachable"])

    expect("shutdown", server.call("shutdown"), {"jsonrpc": "2.0", "id": server.next_id,
                                                  "result": None})
    expect("after shutdown", error_code(server.call("textDocument/hover", {
        "textDocument": {"uri": URI}, "position": {"line": 0, "character": 0}})), -32600)
    server.notify("exit")
    expect("exit status after shutdown", server.finish(), 0)


def test_before_initialize_and_end_of_input():
    server = LspProcess([BINARY, "--lsp"])
    expect("before initialize", error_code(server.call("shutdown")), -32002)
    # The client goes away without a word: the server ends, as after exit without
    # shutdown.
    expect("end of input: status", server.finish(), 1)


test_bad_input()
test_before_initialize_and_end_of_input()
for failure in FAILURES:
    print("FAIL:", failure)
sys.exit(1 if FAILURES else 0)
