// What the language server costs on a large story: the diagnostics after a typed
// character (the edit, the core's checks and the published message), a definition
// request and the semantic tokens of the whole story. Goals on 80,000 lines:
// diagnostics within 150 ms of the change, requests within 20 ms.
//
// Each figure is also printed as one line "BENCH <name> <value>".
#include "BenchTiming.h"
#include "StoryGenerator.h"
#include "core/StoryGraph.h"
#include "core/Windows1252Utf8.h"
#include "lsp/LanguageServer.h"
#include "lsp/MemoryReuse.h"
#include "lsp/StoryAnalysis.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace qor {
namespace {

using lsp::json;

const std::string Uri = "file:///bench/story.qor";

json Message(const std::string& method, const json& params, int id = 0) {
    json message = {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
    if (id)
        message["id"] = id;
    return message;
}

void MeasureStory(std::size_t lines) {
    std::ostringstream out;
    std::ostringstream log;
    lsp::KeepFreedMemoryForReuse(); // as the program does before serving
    lsp::TLanguageServer server(out, log, {});
    auto send = [&](const json& message) {
        server.Handle(message.dump());
        out.str(""); // the answers are written, then dropped
    };
    send(Message("initialize", {{"capabilities", json::object()}}, 1));
    send(Message("initialized", json::object()));
    send(Message("textDocument/didOpen", {{"textDocument",
                                           {{"uri", Uri},
                                            {"languageId", "qor"},
                                            {"version", 1},
                                            {"text", Windows1252ToUtf8(GenerateStory(lines))}}}}));

    // A link in the middle of the story, for the definition request.
    const lsp::TTextDocument& document = *server.Document(Uri);
    const TStoryGraph& graph = document.Analysis().Graph;
    std::size_t linkLine = 0;
    std::size_t linkColumn = 0;
    for (std::size_t i = graph.Links.size() / 2; i < graph.Links.size(); ++i)
        if (graph.Links[i].Kind == TLinkKind::Section) {
            linkLine = static_cast<std::size_t>(graph.Links[i].Line - 1);
            linkColumn = OptionTargetOf(document.Lines()[linkLine].Bytes)->Start + 1;
            break;
        }
    const std::size_t middle = document.Lines().size() / 2;

    int version = 1;
    int id = 1;
    bool inserted = false;
    // A character typed in the middle of the story, then taken out again.
    auto typeOne = [&] {
        const json range = {{"start", {{"line", middle}, {"character", 0}}},
                            {"end", {{"line", middle}, {"character", inserted ? 1 : 0}}}};
        send(Message("textDocument/didChange",
                     {{"textDocument", {{"uri", Uri}, {"version", ++version}}},
                      {"contentChanges", {{{"range", range}, {"text", inserted ? "" : "x"}}}}}));
        inserted = !inserted;
    };
    const json at = {{"textDocument", {{"uri", Uri}}},
                     {"position", {{"line", linkLine}, {"character", linkColumn}}}};
    const auto times = bench::InterleavedMedians(
        lines >= 80000 ? 9 : 15,
        {typeOne, [&] { send(Message("textDocument/definition", at, ++id)); },
         [&] {
             send(Message("textDocument/semanticTokens/full", {{"textDocument", {{"uri", Uri}}}},
                          ++id));
         }},
        {}, CLOCK_THREAD_CPUTIME_ID);
    std::printf("%zu lines, %zu sections, %zu links\n", lines, graph.Sections.size(),
                graph.Links.size());
    std::printf("  diagnostics after a change %8.1f ms wall %8.1f ms cpu (goal 150 ms)\n",
                times[0].Wall, times[0].Cpu);
    std::printf("  definition                 %8.1f ms wall %8.1f ms cpu (goal 20 ms)\n",
                times[1].Wall, times[1].Cpu);
    std::printf("  semantic tokens, full      %8.1f ms wall %8.1f ms cpu (goal 20 ms)\n",
                times[2].Wall, times[2].Cpu);
    const std::string size =
        lines % 1000 == 0 ? std::to_string(lines / 1000) + "k" : std::to_string(lines);
    std::printf("BENCH lsp_diagnostics_ms_%s %.3f\n", size.c_str(), times[0].Wall);
    std::printf("BENCH lsp_definition_ms_%s %.3f\n", size.c_str(), times[1].Wall);
    std::printf("BENCH lsp_semantic_tokens_ms_%s %.3f\n", size.c_str(), times[2].Wall);
    std::fflush(stdout);
}

} // namespace
} // namespace qor

int main(int argc, char** argv) {
    const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 80000;
    qor::MeasureStory(lines);
    return 0;
}
