/*
 * Serves the Language Server Protocol over one input and one output stream. RunLanguageServer
 * reads frames and passes their bodies to Handle, which tells requests, which are answered, from
 * notifications, which are not. Request refuses other methods until initialize has succeeded, then
 * hands document methods to DocumentRequest, whose result or exception becomes the answer.
 * Notifications open, change and close the entries of documents_, and Publish sends fresh
 * diagnostics after an opening, a change or new settings. The encoding agreed in initialize is the
 * unit of the positions exchanged from then on.
 */
#include "lsp/LanguageServer.h"

#include "lsp/Features.h"
#include "lsp/MemoryReuse.h"
#include "lsp/MessageFraming.h"
#include "spelling/Speller.h"

#include <ostream>
#include <stdexcept>
#include <string_view>

namespace qor::lsp {

namespace {

// The protocol's error codes.
enum TErrorCode : int {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    // The codes above are JSON-RPC's; this one is the language server protocol's own.
    ServerNotInitialized = -32002,
};

// Announces that the client may send edits of a range instead of the whole text, which is what
// Change applies.
enum TSyncKind { SyncIncremental = 2 };

// The position encoding to use: the first of the client's, in its order of
// preference, that the server knows; UTF-16 when it offers none.
TPositionEncoding NegotiateEncoding(const json& capabilities) {
    // Stays null when a member on the way is missing or has the wrong type, so a malformed offer
    // counts as none.
    const json* offered = nullptr;
    if (const auto general = capabilities.find("general");
        general != capabilities.end() && general->is_object())
        if (const auto encodings = general->find("positionEncodings");
            encodings != general->end() && encodings->is_array())
            offered = &*encodings;
    if (offered)
        for (const json& name : *offered) {
            // An entry that is not a string compares unequal and is passed over without an
            // exception.
            if (name == "utf-8")
                return TPositionEncoding::Utf8;
            if (name == "utf-16")
                return TPositionEncoding::Utf16;
            if (name == "utf-32")
                return TPositionEncoding::Utf32;
        }
    return TPositionEncoding::Utf16;
}

// The folder of a "file:" URI's path, percent escapes decoded; empty for any other URI.
std::string FolderOfUri(std::string_view uri) {
    constexpr std::string_view Scheme = "file://";
    if (uri.substr(0, Scheme.size()) != Scheme)
        return {};
    std::string path;
    for (std::size_t i = Scheme.size(); i < uri.size(); ++i) {
        // The value of the hex digit at that place, or -1 for any other character.
        const auto hex = [&](std::size_t at) {
            const char c = uri[at];
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // Both digits must be there and valid; otherwise the percent sign is copied as it stands,
        // so "%zz" stays "%zz".
        if (uri[i] == '%' && i + 2 < uri.size() && hex(i + 1) >= 0 && hex(i + 2) >= 0) {
            path += static_cast<char>(hex(i + 1) * 16 + hex(i + 2));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            path += uri[i];
        }
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The reference points into `params` and lives no longer than it. A missing or mistyped member
// throws a json::exception, which Request answers as bad parameters and Notification logs.
const std::string& UriOf(const json& params) {
    return params.at("textDocument").at("uri").get_ref<const std::string&>();
}

// A type of its own lets Request tell a document that is not open from other failures and answer
// InvalidParams.
struct EUnknownDocument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Kept apart from EUnknownDocument because it is answered with MethodNotFound.
struct EUnknownMethod : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

TLanguageServer::TLanguageServer(std::ostream& out, std::ostream& log, TServerOptions options)
    : out_(out), log_(log), options_(std::move(options)) {}

TLanguageServer::~TLanguageServer() = default;

// Null means that the document is not open; callers must test for it.
const TTextDocument* TLanguageServer::Document(const std::string& uri) const {
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second;
}

void TLanguageServer::Send(const json& message) {
    // Story text that is no valid UTF-8 never reaches here: every string is
    // converted from the client's or from Windows-1252. Replace rather than throw.
    WriteMessage(out_, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void TLanguageServer::Answer(const json& id, json result) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

// The result is JSON text already, so it is put into the message as it is, without being parsed
// and written again.
void TLanguageServer::Answer(const json& id, const TJsonText& result) {
    // The bytes Answer(id, json) gives: the members in the order of their names.
    std::string message = "{\"id\":" + id.dump(-1, ' ', false, json::error_handler_t::replace);
    // The 27 bytes written around the result fit into the extra 32, so the message does not grow
    // again while it is put together.
    message.reserve(message.size() + result.Text.size() + 32);
    message.append(",\"jsonrpc\":\"2.0\",\"result\":").append(result.Text).append("}");
    WriteMessage(out_, message);
}

// The id is null when the failed message had none that could be used.
void TLanguageServer::Fail(const json& id, int code, const std::string& message) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void TLanguageServer::Log(const std::string& line) {
    log_ << "qor-story --lsp: " << line << '\n';
    // Flushed at once, so that the line can be read while the server goes on running.
    log_.flush();
}

// The result tells the caller whether to go on: false comes from the "exit" notification alone,
// and a bad message does not end the server.
bool TLanguageServer::Handle(const std::string& body) {
    // With exceptions switched off, bad JSON gives a discarded value, tested next.
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        Log("skipped a message that is not JSON");
        Fail(nullptr, ParseError, "the message is not valid JSON");
        return true;
    }
    // For a message that is no object both iterators are the end, so it is treated below like one
    // without a method.
    const auto method = message.is_object() ? message.find("method") : message.end();
    const auto id = message.is_object() ? message.find("id") : message.end();
    // Integers and strings are accepted as ids; a null or fractional id is refused below.
    const bool idValid = id != message.end() && (id->is_number_integer() || id->is_string());
    if (message.is_object() && method == message.end() && idValid)
        return true; // the client's answer to a request of ours; none is awaited
    // An id that is present but of a wrong type must not pass as absent, or a faulty request would
    // be taken for a notification and get no answer.
    if (method == message.end() || !method->is_string() || (id != message.end() && !idValid)) {
        Log("skipped a message that is no request or notification");
        Fail(idValid ? *id : json(nullptr), InvalidRequest, "not a request or notification");
        return true;
    }
    const std::string& name = method->get_ref<const std::string&>();
    // Missing parameters become an empty object, so that the later lookups report the absent
    // member instead of each testing for this case.
    const json params = message.value("params", json::object());
    if (!idValid) {
        // Taken before Notification, which drops what comes before initialize or after shutdown;
        // "exit" must work in both states.
        if (name == "exit")
            return false;
        Notification(name, params);
        return true;
    }
    Request(*id, name, params);
    return true;
}

void TLanguageServer::Request(const json& id, const std::string& method, const json& params) {
    if (method == "initialize") {
        if (initialized_)
            return Fail(id, InvalidRequest, "initialize was already called");
        try {
            // If Initialize throws, initialized_ stays false and the client may try again.
            Answer(id, Initialize(params));
        } catch (const json::exception& error) {
            return Fail(id, InvalidParams, error.what());
        }
        initialized_ = true;
        return;
    }
    if (!initialized_)
        return Fail(id, ServerNotInitialized, "the server is not initialized yet");
    if (shutdown_)
        return Fail(id, InvalidRequest, "the server is shut down");
    if (method == "shutdown") {
        // Sets the state and nothing more: later requests are refused and notifications dropped,
        // while the loop runs on until "exit".
        shutdown_ = true;
        return Answer(id, nullptr);
    }
    try {
        // The visit picks the Answer overload for the type the feature returned. DocumentRequest
        // finishes before anything is sent, so an exception from it leads to one error answer and
        // no result.
        std::visit([&](auto&& result) { Answer(id, std::move(result)); },
                   DocumentRequest(method, params));
    } catch (const ERequestRefused& refused) {
        // ERequestRefused does not derive from std::exception, so the last handler would not catch
        // it.
        Fail(id, refused.Code, refused.Message);
    } catch (const EUnknownDocument& error) {
        Log(error.what());
        Fail(id, InvalidParams, error.what());
    } catch (const json::exception& error) {
        // This and the other handlers for particular types must stand before the one for
        // std::exception, their base, or it would turn them all into InternalError.
        Fail(id, InvalidParams, std::string("bad parameters: ") + error.what());
    } catch (const EUnknownMethod& error) {
        Fail(id, MethodNotFound, error.what());
    } catch (const std::exception& error) {
        // A fault of the server on one request must not end it or its documents.
        Log("request " + method + " failed: " + error.what());
        Fail(id, InternalError, error.what());
    }
}

json TLanguageServer::Initialize(const json& params) {
    // The choice goes back to the client in the answer, and both sides must count characters in it
    // from then on.
    encoding_ = NegotiateEncoding(params.value("capabilities", json::object()));
    // Options are optional here. A dictionary that cannot be opened is reported to the client
    // before the answer to initialize goes out.
    if (const auto init = params.find("initializationOptions");
        init != params.end() && init->is_object())
        Configure(*init);
    return {{"capabilities",
             {{"positionEncoding", EncodingName(encoding_)},
              {"textDocumentSync", {{"openClose", true}, {"change", SyncIncremental}}},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"renameProvider", {{"prepareProvider", true}}},
              {"completionProvider", {{"triggerCharacters", {" "}}}},
              {"documentSymbolProvider", true},
              {"foldingRangeProvider", true},
              {"hoverProvider", true},
              {"semanticTokensProvider",
               {{"legend", SemanticTokenLegend()}, {"full", true}, {"range", true}}},
              {"codeLensProvider", {{"resolveProvider", false}}}}},
            {"serverInfo", {{"name", "qor-story"}, {"version", options_.Version}}}};
}

std::variant<json, TJsonText> TLanguageServer::DocumentRequest(const std::string& method,
                                                               const json& params) {
    const std::string& uri = UriOf(params);
    const TTextDocument* document = Document(uri);
    if (!document)
        throw EUnknownDocument("no open document " + uri);
    // The place refers to the stored document without owning it, so it must not outlive this
    // request.
    const TRequestPlace place{*document, uri, encoding_};
    // Read on demand, because methods such as documentSymbol carry no position and the lookup
    // would throw for them.
    auto position = [&params] { return PositionOf(params.at("position")); };
    if (method == "textDocument/definition")
        return Definition(place, position());
    // Without a context, or without the flag in it, the marker itself is listed too.
    if (method == "textDocument/references")
        return References(
            place, position(),
            params.value("context", json::object()).value("includeDeclaration", true));
    if (method == "textDocument/prepareRename")
        return PrepareRename(place, position());
    if (method == "textDocument/rename")
        return Rename(place, position(), params.at("newName").get<std::string>());
    if (method == "textDocument/completion")
        return Completion(place, position());
    if (method == "textDocument/documentSymbol")
        return DocumentSymbols(place);
    if (method == "textDocument/foldingRange")
        return FoldingRanges(place);
    if (method == "textDocument/hover")
        return Hover(place, position());
    // No range stands for the whole document.
    if (method == "textDocument/semanticTokens/full")
        return SemanticTokens(place, std::nullopt);
    if (method == "textDocument/semanticTokens/range")
        return SemanticTokens(place, RangeOf(params.at("range")));
    if (method == "textDocument/codeLens")
        return CodeLenses(place);
    throw EUnknownMethod("unknown method " + method);
}

void TLanguageServer::Notification(const std::string& method, const json& params) {
    // A notification has no id to answer to, so whatever goes wrong in this method ends as a line
    // in the log.
    if (!initialized_ || shutdown_) {
        Log("skipped notification " + method +
            (shutdown_ ? " after shutdown" : " before initialize"));
        return;
    }
    try {
        // The protocol lets a server ignore notifications that start with "$/", so they are
        // dropped without a line in the log.
        if (method == "initialized" || method.rfind("$/", 0) == 0)
            return;
        if (method == "textDocument/didOpen")
            return Open(params);
        if (method == "textDocument/didChange")
            return Change(params);
        if (method == "textDocument/didClose") {
            const std::string uri = UriOf(params);
            documents_.erase(uri);
            // The client keeps showing the last list it got; the empty one clears it for the
            // closed document.
            Send({{"jsonrpc", "2.0"},
                  {"method", "textDocument/publishDiagnostics"},
                  {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
            return;
        }
        if (method == "workspace/didChangeConfiguration") {
            Configure(params.value("settings", json::object()));
            // The spelling setting changes the diagnostics, so they are sent anew for the open
            // documents.
            for (const auto& [uri, document] : documents_)
                Publish(uri);
            return;
        }
        Log("skipped unknown notification " + method);
    } catch (const json::exception& error) {
        Log("skipped " + method + ": bad parameters: " + error.what());
    } catch (const std::exception& error) {
        Log("skipped " + method + ": " + error.what());
    }
}

void TLanguageServer::Open(const json& params) {
    const json& item = params.at("textDocument");
    const std::string& uri = item.at("uri").get_ref<const std::string&>();
    TTextDocument document(item.at("text").get_ref<const std::string&>(),
                           item.value("version", 0LL));
    // Set before the document is stored and Publish asks for its diagnostics.
    document.StoryFolder = FolderOfUri(uri);
    // Opening a document that is open already replaces its text.
    documents_.insert_or_assign(uri, std::move(document));
    Publish(uri);
}

void TLanguageServer::Change(const json& params) {
    const std::string& uri = UriOf(params);
    const auto found = documents_.find(uri);
    if (found == documents_.end()) {
        Log("skipped a change of " + uri + ", which is not open");
        return;
    }
    // Every change is checked before any is applied, so that a bad one leaves the
    // document as it was.
    const json& changes = params.at("contentChanges");
    // The pointers refer to strings inside `params`, which outlives the steps, so that large texts
    // are not copied.
    std::vector<std::pair<std::optional<TRange>, const std::string*>> steps;
    for (const json& change : changes) {
        std::optional<TRange> range;
        if (const auto at = change.find("range"); at != change.end())
            range = RangeOf(*at);
        steps.push_back({range, &change.at("text").get_ref<const std::string&>()});
    }
    TTextDocument& document = found->second;
    // The order matters: the protocol gives each range in terms of the text as the changes before
    // it left it.
    for (const auto& [range, text] : steps)
        document.Apply(range, *text, encoding_);
    // A client that sends no version gets the old one plus one.
    document.Version = params.at("textDocument").value("version", document.Version + 1);
    Publish(uri);
}

void TLanguageServer::Configure(const json& settings) {
    // Either the options themselves or the workspace settings, which hold them as "qor".
    const json& options = settings.contains("qor") ? settings["qor"] : settings;
    // Settings that do not mention spelling leave it as it is.
    if (!options.is_object() || !options.contains("spelling"))
        return;
    const json& spelling = options["spelling"];
    // Accepts `true` as well as {"enabled": true, "dictionary": "en_US"}; a value of another kind
    // switches spelling off.
    const bool on = spelling.is_boolean()
                        ? spelling.get<bool>()
                        : spelling.is_object() && spelling.value("enabled", false);
    const std::string dictionary =
        spelling.is_object() ? spelling.value("dictionary", std::string("en_US")) : "en_US";
    // Unchanged settings keep the open speller. As the settings are stored before the dictionary
    // is opened, sending the same ones after a failure neither tries nor reports it again.
    if (on == spellingOn_ && dictionary == dictionary_)
        return;
    spellingOn_ = on;
    dictionary_ = dictionary;
    // The old speller goes first, so that a failure below leaves none instead of one for the
    // previous dictionary.
    speller_.reset();
    if (!on)
        return;
    try {
        speller_ = OpenSpeller(dictionary, options_.PersonalWordList);
    } catch (const std::runtime_error& error) {
        Log("spelling stays off: " + std::string(error.what()));
        // Message type 2 is a warning in the protocol. The server carries on without a speller.
        Send(
            {{"jsonrpc", "2.0"},
             {"method", "window/showMessage"},
             {"params", {{"type", 2}, {"message", "QOR spelling: " + std::string(error.what())}}}});
    }
}

void TLanguageServer::Publish(const std::string& uri) {
    const TTextDocument* document = Document(uri);
    if (!document)
        return;
    // The version sent along tells the client which state of the text the list belongs to.
    // speller_.get() is null while spelling is off, and Diagnostics then leaves the words out.
    const TRequestPlace place{*document, uri, encoding_};
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params",
           {{"uri", uri},
            {"version", document->Version},
            {"diagnostics", Diagnostics(place, speller_.get())}}}});
}

int RunLanguageServer(std::istream& in, std::ostream& out, std::ostream& log,
                      TServerOptions options) {
    KeepFreedMemoryForReuse();
    // Takes its limit from the options before they are moved into the server on the next line.
    TMessageReader reader(in, options.MaxMessageBytes);
    TLanguageServer server(out, log, std::move(options));
    for (;;) {
        const TFrame frame = reader.Next();
        if (frame.Status == TFrameStatus::End) {
            if (!frame.Problem.empty())
                log << "qor-story --lsp: " << frame.Problem << '\n';
            return 1; // the client went away without "exit"
        }
        // A skipped frame has no body to take an id from, so it is logged and not answered.
        if (frame.Status == TFrameStatus::Skipped) {
            log << "qor-story --lsp: skipped a message: " << frame.Problem << '\n';
            log.flush();
            continue;
        }
        // Handle returned false for "exit", and the server's state decides the exit status.
        if (!server.Handle(frame.Body))
            return server.ExitStatus();
    }
}

} // namespace qor::lsp
