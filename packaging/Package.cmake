# CPack's settings for the Debian package qor-editor_<version>_<arch>.deb. Its
# dependencies come from dpkg-shlibdeps, reading the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qor-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QOR Editor maintainers <qor-editor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for QOR interactive stories")
set(CPACK_PACKAGE_DESCRIPTION
    "The QOR Editor writes interactive stories in the QOR format: it colours the story,\n\
edits its header through dialogs, composes statements, checks links and spelling and\n\
draws the story map. qor-story does the checks, lists, exports and maps without a\n\
window, and serves stories to other editors as a language server (qor-story --lsp).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install runs with DESTDIR set, so it leaves the desktop's caches alone: the
# packages of those caches update them when the package is installed.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
