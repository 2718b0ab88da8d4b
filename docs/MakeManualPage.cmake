# Writes the manual page OUTPUT from the Markdown file MARKDOWN: through
# CONVERTER (a command printing HTML, its words joined by "|") when one is given,
# else as preformatted text.
string(REPLACE "|" ";" CONVERTER "${CONVERTER}")
file(READ ${MARKDOWN} markdown)
set(body "")
if(CONVERTER)
    execute_process(COMMAND ${CONVERTER} OUTPUT_VARIABLE body RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "The manual could not be converted: ${CONVERTER}")
    endif()
else()
    string(REPLACE "&" "&amp;" markdown "${markdown}")
    string(REPLACE "<" "&lt;" markdown "${markdown}")
    string(REPLACE ">" "&gt;" markdown "${markdown}")
    set(body "<pre>${markdown}</pre>")
endif()
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>QOR Editor Manual</title>
<style>
body { font-family: sans-serif; max-width: 50em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; }
code, pre { background: #f3f3f3; }
pre { padding: 0.6em; overflow-x: auto; }
img { max-width: 100%; border: 1px solid #ddd; }
</style>
</head>
<body>
${body}</body>
</html>
")
