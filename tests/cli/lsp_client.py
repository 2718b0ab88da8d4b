"""A small Language Server Protocol client over a child process's pipes, for the
tests of qor-story --lsp. It waits for what it expects, with a long limit only
against a server that hangs."""
import json
import subprocess
import threading

LIMIT_SECONDS = 120


class LspProcess:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.messages = []
        self.stderr = b""
        self.ended = False
        self.condition = threading.Condition()
        threading.Thread(target=self._read_stdout, daemon=True).start()
        threading.Thread(target=self._read_stderr, daemon=True).start()
        self.next_id = 0

    def _read_stdout(self):
        out = self.process.stdout
        while True:
            length = None
            while True:
                line = out.readline()
                if not line:
                    with self.condition:
                        self.ended = True
                        self.condition.notify_all()
                    return
                if line in (b"\r\n", b"\n"):
                    break
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value)
            body = out.read(length)
            with self.condition:
                self.messages.append(json.loads(body))
                self.condition.notify_all()

    def _read_stderr(self):
        for line in self.process.stderr:
            with self.condition:
                self.stderr += line
                self.condition.notify_all()

    def write(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def send(self, message):
        body = json.dumps(message).encode()
        self.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def request(self, method, params=None):
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": self.next_id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return self.next_id

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def wait_for(self, test, what):
        """The first message, in order of arrival, that passes `test`; it is taken out."""
        with self.condition:
            def found():
                return any(test(m) for m in self.messages) or self.ended
            if not self.condition.wait_for(found, LIMIT_SECONDS):
                raise AssertionError("waited in vain for " + what)
            for i, message in enumerate(self.messages):
                if test(message):
                    return self.messages.pop(i)
            raise AssertionError(f"server ended before {what}; stderr: {self.stderr!r}")

    def answer(self, request_id):
        return self.wait_for(lambda m: m.get("id") == request_id and "method" not in m,
                             f"the answer to request {request_id}")

    def call(self, method, params=None):
        return self.answer(self.request(method, params))

    def wait_for_stderr(self, text):
        with self.condition:
            if not self.condition.wait_for(lambda: text.encode() in self.stderr, LIMIT_SECONDS):
                raise AssertionError(f"stderr never said {text!r}: {self.stderr!r}")

    def diagnostics(self, uri, version):
        return self.wait_for(
            lambda m: m.get("method") == "textDocument/publishDiagnostics"
            and m["params"]["uri"] == uri and m["params"].get("version") == version,
            f"diagnostics of {uri} version {version}")["params"]["diagnostics"]

    def finish(self):
        self.process.stdin.close()
        return self.process.wait(LIMIT_SECONDS)
