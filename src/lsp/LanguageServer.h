#pragma once
// The language server: reads the client's messages, keeps the open documents and
// answers from the story core. Logs go to `log` (standard error), one line each.
#include "lsp/ProtocolJson.h"
#include "lsp/TextDocument.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace qor {
class TSpeller;
}

namespace qor::lsp {

struct TServerOptions {
    std::string Version = "1.0";
    std::size_t MaxMessageBytes = 64u << 20;
    // Where the personal word list of the spelling is read from.
    std::string PersonalWordList;
};

class TLanguageServer {
public:
    TLanguageServer(std::ostream& out, std::ostream& log, TServerOptions options);
    ~TLanguageServer();

    // Handles one message's bytes. False once the client has said "exit".
    bool Handle(const std::string& body);
    // The status to end with: 0 after shutdown and exit, 1 otherwise.
    int ExitStatus() const { return shutdown_ ? 0 : 1; }

    const TTextDocument* Document(const std::string& uri) const;

private:
    void Send(const json& message);
    void Answer(const json& id, json result);
    void Answer(const json& id, const TJsonText& result);
    void Fail(const json& id, int code, const std::string& message);
    void Log(const std::string& line);

    void Request(const json& id, const std::string& method, const json& params);
    void Notification(const std::string& method, const json& params);
    json Initialize(const json& params);
    std::variant<json, TJsonText> DocumentRequest(const std::string& method, const json& params);

    void Open(const json& params);
    void Change(const json& params);
    void Configure(const json& settings);
    void Publish(const std::string& uri);

    std::ostream& out_;
    std::ostream& log_;
    TServerOptions options_;
    TPositionEncoding encoding_ = TPositionEncoding::Utf16;
    bool initialized_ = false;
    bool shutdown_ = false;
    std::map<std::string, TTextDocument> documents_;
    bool spellingOn_ = false;
    std::string dictionary_;
    std::unique_ptr<TSpeller> speller_;
};

// Serves the messages of `in` until the client exits or the input ends; returns
// the program's exit status.
int RunLanguageServer(std::istream& in, std::ostream& out, std::ostream& log,
                      TServerOptions options);

} // namespace qor::lsp
