/*
 * Drives a story language server in memory, with no process or pipe. A client helper serializes
 * each JSON-RPC message, hands its body to the server, then unframes what the server wrote and
 * keeps it in a growing list that the tests search. Its constructor performs the initialize
 * handshake, and a story has to be opened before requests about it can succeed. Expected positions
 * are computed from the fixture's text rather than written down, so that the fixture can move
 * lines without breaking them. The last test instead runs the complete read loop over streams,
 * where framing of the input counts too.
 */
#include "lsp/LanguageServer.h"

#include "core/FileIO.h"
#include "core/Windows1252Utf8.h"
#include "lsp/MessageFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <sstream>

namespace qor::lsp {
namespace {

// The raw JSON bodies in the bad input test spell this address out again, so a change here has to
// be made there as well.
const std::string Uri = "file:///tmp/story.qor";

// The length counts bytes, not characters, and an empty line ends the header: "{}" becomes
// "Content-Length: 2", two line ends and the two bytes.
std::string Framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The story of the command-line fixtures, as a client sends it: UTF-8.
std::string FixtureStory() {
    // The fixture is stored as Windows-1252. Converted here, it matches needles such as
    // "H\xC3\xB6hle" and can be dumped as JSON, which has to be valid UTF-8.
    return Windows1252ToUtf8(ReadFileBytes(std::string(QOR_FIXTURES_DIR) + "/cli/map.qor"));
}

// A client that talks to the server in memory.
class TClient {
public:
    // Completes the handshake, so a test starts with a server that is ready for documents.
    // Capabilities and options can only be given here, which is why a test that varies them builds
    // one client for each variant.
    explicit TClient(const json& capabilities = json::object(),
                     const json& initializationOptions = nullptr)
        : server_(out_, log_, {}) {
        json params = {{"capabilities", capabilities}};
        // A null leaves the key out altogether, as a client without options would, instead of
        // sending an explicit null.
        if (!initializationOptions.is_null())
            params["initializationOptions"] = initializationOptions;
        Initialize = Request("initialize", params);
        Notify("initialized", json::object());
    }

    // Sends a request under a fresh id and picks its answer out of everything received so far.
    // Notifications that arrive with the answer have no id and are passed over; they stay in the
    // list for Diagnostics().
    json Request(const std::string& method, const json& params) {
        Handle({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
        for (const json& message : Received)
            if (message.contains("id") && message["id"] == id_)
                return message;
        // Marks the test as failed without leaving it; the null only gives the caller something to
        // hold.
        ADD_FAILURE() << "no answer to " << method;
        return nullptr;
    }
    // The result of a request that must succeed.
    json Result(const std::string& method, const json& params) {
        // The check below is an EXPECT because the ASSERT macros return without a value and so
        // cannot stand in a function that returns one. A missing result comes back as null.
        const json answer = Request(method, params);
        EXPECT_FALSE(answer.contains("error")) << method << ": " << answer.dump();
        return answer.value("result", json());
    }
    // A message without an id is a notification and gets no answer. The return value tells whether
    // the server wants to go on; it turns false on "exit".
    bool Notify(const std::string& method, const json& params) {
        return Handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    bool Handle(const json& message) { return HandleRaw(message.dump()); }
    // Passes one unframed body to the server and collects every reply it wrote meanwhile. Taking
    // raw text lets a test send something that is not JSON at all.
    bool HandleRaw(const std::string& body) {
        const bool goOn = server_.Handle(body);
        std::istringstream in(out_.str());
        // The replies were copied out above. Without emptying the stream, the next call would read
        // them again and append them to the list twice.
        out_.str("");
        TMessageReader reader(in);
        // Reading stops at the first frame that is not a message, be it the end or a skipped one,
        // so a badly framed reply shows up as a missing answer.
        for (TFrame frame = reader.Next(); frame.Status == TFrameStatus::Message;
             frame = reader.Next())
            Received.push_back(json::parse(frame.Body));
        return goOn;
    }

    // Sends the whole text as version 1; the edits in the tests follow as version 2.
    void Open(const std::string& text) {
        Notify("textDocument/didOpen",
               {{"textDocument",
                 {{"uri", Uri}, {"languageId", "qor"}, {"version", 1}, {"text", text}}}});
    }
    // The diagnostics last published for the story.
    json Diagnostics() const {
        // Searches from the newest message back, since each publication stays in the list and only
        // the last one is current. Answers carry no method and compare as an empty string. The
        // null at the end means that nothing was published yet.
        for (auto it = Received.rbegin(); it != Received.rend(); ++it)
            if (it->value("method", "") == "textDocument/publishDiagnostics")
                return (*it)["params"]["diagnostics"];
        return nullptr;
    }
    // The column is in units of the negotiated encoding. Find() counts characters, which agrees
    // with UTF-16 as long as no character before the column needs two units.
    json At(std::size_t line, std::size_t character) const {
        return {{"textDocument", {{"uri", Uri}}},
                {"position", {{"line", line}, {"character", character}}}};
    }

    // The complete answer to "initialize", kept because later checks need the capabilities in it,
    // such as the legend of the token types.
    json Initialize;
    // Answers and notifications in the order they arrived. A test that counts messages has to
    // clear it first, as the handshake and the opening leave theirs here.
    std::vector<json> Received;
    std::string Log() const { return log_.str(); }
    const TLanguageServer& Server() const { return server_; }

private:
    // Both streams have to be declared before the server: members are constructed in the order of
    // declaration, and the server is built from these two.
    std::ostringstream out_;
    std::ostringstream log_;
    TLanguageServer server_;
    int id_ = 0;
};

// The 0-based line of the first line holding `needle`, and the character index of it.
std::pair<std::size_t, std::size_t> Find(const std::string& text, const std::string& needle) {
    std::size_t line = 0;
    std::size_t start = 0;
    for (;;) {
        // On the last line this is npos, and the count computed from it below is too large; substr
        // then stops at the end of the text.
        const std::size_t end = text.find('\n', start);
        const std::string current = text.substr(start, end - start);
        // The search sees one line at a time, so a needle containing a line break is never found.
        const std::size_t at = current.find(needle);
        if (at != std::string::npos) {
            std::size_t characters = 0; // UTF-8 to characters
            // Counts each byte that is not a UTF-8 continuation byte (binary 10xxxxxx). For
            // "H\xC3\xB6" the bytes H and C3 count and B6 does not, which gives two characters.
            for (std::size_t i = 0; i < at; ++i)
                characters += (static_cast<unsigned char>(current[i]) & 0xC0) != 0x80;
            return {line, characters};
        }
        // A needle missing from the fixture ends the test with its name, instead of letting later
        // checks run on a wrong position.
        if (end == std::string::npos)
            throw std::runtime_error("not in the story: " + needle);
        start = end + 1;
        ++line;
    }
}

TEST(LanguageServer, NegotiatesThePositionEncoding) {
    struct TCase {
        json Offered;
        const char* Chosen;
    };
    // Without an offer, or with only unknown names in it, the server has to fall back to UTF-16,
    // the protocol's default. Otherwise the choice has to come from the offer: "utf-32" wins
    // although "utf-16" is offered too.
    const TCase cases[] = {
        {nullptr, "utf-16"},
        {json::array({"utf-32", "utf-16"}), "utf-32"},
        {json::array({"utf-8"}), "utf-8"},
        {json::array({"latin-1"}), "utf-16"},
    };
    for (const TCase& c : cases) {
        json capabilities = json::object();
        if (!c.Offered.is_null())
            capabilities["general"] = {{"positionEncodings", c.Offered}};
        TClient client(capabilities);
        const json& answer = client.Initialize["result"]["capabilities"];
        EXPECT_EQ(answer["positionEncoding"], c.Chosen);
        // In the protocol 2 stands for incremental changes: the client sends ranges with their new
        // text, which the editing tests rely on.
        EXPECT_EQ(answer["textDocumentSync"]["change"], 2);
    }
}

// Opens a story with two findings, then makes one edit that has to clear both and bring in a new
// one, so stale and missing updates are both noticed.
TEST(LanguageServer, DiagnosticsFollowTheEdits) {
    TClient client;
    const std::string story = FixtureStory();
    client.Open(story);
    json diagnostics = client.Diagnostics();
    ASSERT_EQ(diagnostics.size(), 2u) << diagnostics.dump();
    const auto [cliffsLine, cliffsAt] = Find(story, "Cliffs");
    EXPECT_EQ(diagnostics[0]["message"], "link to missing marker 'Cliffs'");
    // The protocol's severities count from the worst: 1 is an error, 2 a warning.
    EXPECT_EQ(diagnostics[0]["severity"], 1);
    EXPECT_EQ(diagnostics[0]["range"]["start"],
              json({{"line", cliffsLine}, {"character", cliffsAt}}));
    // The flow's findings come with the check's: no path reaches the Attic.
    EXPECT_EQ(diagnostics[1]["message"], "section 'Attic' is unreachable");
    EXPECT_EQ(diagnostics[1]["severity"], 2);

    // Type the missing marker and a character the story cannot hold.
    const auto [atticLine, atticAt] = Find(story, "$$Attic");
    const std::string face = "\xF0\x9F\x98\x80";
    // Start and end are equal, so nothing is replaced and the text is inserted in front of
    // "$$Attic". The additional pair of braces around the change makes "contentChanges" an array
    // of one object; without it the JSON would be a plain object.
    client.Notify("textDocument/didChange",
                  {{"textDocument", {{"uri", Uri}, {"version", 2}}},
                   {"contentChanges",
                    {{{"range",
                       {{"start", {{"line", atticLine}, {"character", 0}}},
                        {"end", {{"line", atticLine}, {"character", 0}}}}},
                      {"text", "$$Cliffs\nA " + face + " here.\n"}}}}});
    diagnostics = client.Diagnostics();
    // One finding is left, the one about the face: the link to Cliffs now has its marker, and the
    // Attic is no longer reported.
    ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
    EXPECT_NE(diagnostics[0]["message"].get<std::string>().find(face), std::string::npos);
    // The face is characters 2 and 3 of its line in UTF-16.
    EXPECT_EQ(diagnostics[0]["range"]["start"]["character"], 2);
    // The end is exclusive. The face takes two UTF-16 units, so 2 + 2 = 4; counted in characters
    // it would be 3.
    EXPECT_EQ(diagnostics[0]["range"]["end"]["character"], 4);
    // The new marker took over the Attic's line number, so the typed sentence is one below it. The
    // client's text has to keep the face even though the story's encoding has no byte for it.
    EXPECT_EQ(client.Server().Document(Uri)->Lines()[atticLine + 1].Utf8, "A " + face + " here.");
}

TEST(LanguageServer, DefinitionReferencesAndLens) {
    TClient client;
    const std::string story = FixtureStory();
    client.Open(story);
    const auto [linkLine, linkAt] = Find(story, "?= Forest");
    const auto [markerLine, markerAt] = Find(story, "$$Forest");
    // The target begins three characters after the "?", so an offset of 4 puts the cursor inside
    // the name, not just at its edge. The answer points behind the "$$" of the marker, hence
    // character 2.
    const json definition =
        client.Result("textDocument/definition", client.At(linkLine, linkAt + 4));
    EXPECT_EQ(definition["uri"], Uri);
    EXPECT_EQ(definition["range"]["start"], json({{"line", markerLine}, {"character", 2}}));
    // Not on a target: nothing.
    EXPECT_TRUE(client.Result("textDocument/definition", client.At(linkLine, 0)).is_null());

    // From the marker with the key suffix: "?= Höhle #E" links Höhle.
    const auto [hoehleLine, hoehleAt] = Find(story, "$$H\xC3\xB6hle");
    // Character 3 is the second letter of the name, after the two dollar signs. Asking for the
    // declaration adds the marker itself to the one link, which makes two results.
    const json references = client.Result("textDocument/references",
                                          {{"textDocument", {{"uri", Uri}}},
                                           {"position", {{"line", hoehleLine}, {"character", 3}}},
                                           {"context", {{"includeDeclaration", true}}}});
    ASSERT_EQ(references.size(), 2u) << references.dump();
    const auto [optionLine, optionAt] = Find(story, "?= H\xC3\xB6hle #E");
    // The name runs from 3 to 8 behind the separator's start: "?= " has three characters and Höhle
    // five, though six bytes in UTF-8. The suffix " #E" stays outside.
    EXPECT_EQ(references[0]["range"]["start"],
              json({{"line", optionLine}, {"character", optionAt + 3}}));
    EXPECT_EQ(references[0]["range"]["end"],
              json({{"line", optionLine}, {"character", optionAt + 8}}));
    EXPECT_EQ(references[1]["range"]["start"]["line"], hoehleLine);

    std::vector<std::string> lenses;
    for (const json& lens :
         client.Result("textDocument/codeLens", {{"textDocument", {{"uri", Uri}}}}))
        lenses.push_back(lens["command"]["title"]);
    // One lens for each section, in story order: Forest, Höhle and the Attic, to which nothing
    // links.
    EXPECT_EQ(lenses, (std::vector<std::string>{"1 link in", "1 link in", "0 links in"}));
}

// A rename only answers with edits and leaves applying them to the client, so all cases can share
// one open document.
TEST(LanguageServer, RenamesAMarkerWithItsLinksOrRefuses) {
    TClient client;
    const std::string story = FixtureStory();
    client.Open(story);
    const auto [hoehleLine, hoehleAt] = Find(story, "$$H\xC3\xB6hle");
    // Character 4 is the third letter of Höhle, so the request comes from inside the marker's
    // name.
    const json at = client.At(hoehleLine, 4);

    struct TRefusal {
        std::string Name;
        const char* Says;
    };
    // Each name would damage the story in its own way. Forest is taken by another section, the
    // check mark has no Windows-1252 byte, and a line break would split the marker. As a link
    // target "%%END" means an ending, and " #X" would be taken for a key suffix.
    const TRefusal refusals[] = {
        {"", "empty"},
        {"Forest", "already exists"},
        {"Cave \xE2\x9C\x93", "cannot hold"},
        {"Two\nlines", "control characters"},
        {"%%END", "would not be read back"},
        {"Cave #X", "would not be read back"},
    };
    for (const TRefusal& refusal : refusals) {
        json params = at;
        params["newName"] = refusal.Name;
        const json answer = client.Request("textDocument/rename", params);
        // An ASSERT, because the next check reads the message from the error, and looking up an
        // absent key in a constant JSON object is undefined.
        ASSERT_TRUE(answer.contains("error")) << refusal.Name;
        EXPECT_NE(answer["error"]["message"].get<std::string>().find(refusal.Says),
                  std::string::npos)
            << answer.dump();
    }

    json params = at;
    params["newName"] = "Gr\xC3\xB6tte";
    const json edits = client.Result("textDocument/rename", params)["changes"][Uri];
    // One edit for the link and one for the marker; a rename that touched only one of them would
    // leave the link broken.
    ASSERT_EQ(edits.size(), 2u) << edits.dump();
    const auto [optionLine, optionAt] = Find(story, "?= H\xC3\xB6hle #E");
    for (const json& edit : edits)
        EXPECT_EQ(edit["newText"], "Gr\xC3\xB6tte");
    // Only the name is replaced: the key suffix " #E" stays.
    EXPECT_EQ(edits[0]["range"],
              json({{"start", {{"line", optionLine}, {"character", optionAt + 3}}},
                    {"end", {{"line", optionLine}, {"character", optionAt + 8}}}}));
    // The edit starts behind the "$$", so the marker keeps its sign and just the name changes.
    EXPECT_EQ(edits[1]["range"]["start"], json({{"line", hoehleLine}, {"character", 2}}));
}

TEST(LanguageServer, CompletesTargetsAfterTheSeparator) {
    TClient client;
    std::string story = FixtureStory();
    client.Open(story);
    const auto [line, at] = Find(story, "?= Forest");
    json labels = json::array();
    for (const json& item : client.Result("textDocument/completion", client.At(line, at + 4)))
        labels.push_back(item["label"]);
    // The story's sections come first, in story order, and then the targets that are no sections.
    // The cursor stands behind the F of Forest and still gets the complete list: narrowing it by
    // what is typed is left to the client.
    EXPECT_EQ(labels,
              json({"Forest", "H\xC3\xB6hle", "Attic", ".", "%%END", "%%CLOSE", "%%OPEN <>"}));
    // Column 2 is in front of the separator, where no target belongs. The check accepts a null
    // result as well as an empty array.
    EXPECT_TRUE(client.Result("textDocument/completion", client.At(line, 2)).empty());
}

TEST(LanguageServer, OutlineFoldsHoverAndTokens) {
    TClient client;
    const std::string story = FixtureStory();
    client.Open(story);
    const json symbols =
        client.Result("textDocument/documentSymbol", {{"textDocument", {{"uri", Uri}}}});
    // The outline nests three deep: a section holds its choices, and a choice its options.
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0]["name"], "Forest");
    ASSERT_EQ(symbols[0]["children"].size(), 1u);
    EXPECT_EQ(symbols[0]["children"][0]["children"].size(), 3u); // the three options
    EXPECT_EQ(symbols[2]["children"].size(), 0u);

    const json folds =
        client.Result("textDocument/foldingRange", {{"textDocument", {{"uri", Uri}}}});
    const auto [bodyLine, bodyAt] = Find(story, "<BODY>");
    // The header counts as a fold from the first line down to <BODY>. "imports" is one of the
    // protocol's own kinds, by which an editor can fold such blocks together.
    EXPECT_EQ(folds[0], json({{"startLine", 0}, {"endLine", bodyLine}, {"kind", "imports"}}));
    EXPECT_EQ(folds.size(), 6u); // the header, three sections, two choices

    const auto [forestLine, forestAt] = Find(story, "?= Forest");
    // Hovering over a link's target describes the section it leads to. Forest is where the story
    // starts, so it takes no choice to get there.
    const std::string hover = client.Result(
        "textDocument/hover", client.At(forestLine, forestAt + 4))["contents"]["value"];
    EXPECT_NE(hover.find("links in: 1"), std::string::npos) << hover;
    EXPECT_NE(hover.find("fewest choices from the start: 0"), std::string::npos) << hover;
    const auto [atticLine, atticAt] = Find(story, "$$Attic");
    const std::string attic =
        client.Result("textDocument/hover", client.At(atticLine, 3))["contents"]["value"];
    EXPECT_NE(attic.find("unreachable"), std::string::npos) << attic;
    EXPECT_NE(attic.find("reader words: 3"), std::string::npos) << attic;

    // The speech on its line is a string token, and the range request gives just it.
    const auto [speechLine, speechAt] = Find(story, "\"Where now?\"");
    const json range = {{"start", {{"line", speechLine}, {"character", 0}}},
                        {"end", {{"line", speechLine}, {"character", 99}}}};
    const json data = client.Result("textDocument/semanticTokens/range",
                                    {{"textDocument", {{"uri", Uri}}}, {"range", range}})["data"];
    // A token carries its type as an index into this legend, so the test looks the name up instead
    // of fixing a number that depends on the legend's order.
    const json legend =
        client.Initialize["result"]["capabilities"]["semanticTokensProvider"]["legend"];
    // Every token is five numbers. The first token's line and column are relative to the start of
    // the document, so they can be compared directly with the position found in the text.
    ASSERT_GE(data.size(), 5u);
    EXPECT_EQ(data[0], speechLine);
    EXPECT_EQ(data[1], speechAt);
    // Ten characters of speech and the two quotation marks.
    EXPECT_EQ(data[2], 12);
    EXPECT_EQ(legend["tokenTypes"][data[3].get<std::size_t>()], "string");
    const json full =
        client.Result("textDocument/semanticTokens/full", {{"textDocument", {{"uri", Uri}}}});
    EXPECT_GT(full["data"].size(), data.size());
}

// Semantic tokens decoded from the protocol's relative numbers: line, column,
// length, type and modifiers of each.
std::vector<std::array<int, 5>> AbsoluteTokens(const json& data) {
    std::vector<std::array<int, 5>> tokens;
    int line = 0;
    int column = 0;
    // Steps through whole groups of five; an incomplete group at the end is ignored.
    for (std::size_t i = 0; i + 5 <= data.size(); i += 5) {
        const int deltaLine = data[i];
        // The column is relative only to a token on the same line and starts afresh on a new one.
        // Line and column pairs (3,4), (0,6), (2,1) decode to (3,4), (3,10), (5,1).
        column = deltaLine == 0 ? column + data[i + 1].get<int>() : data[i + 1].get<int>();
        line += deltaLine;
        tokens.push_back({line, column, data[i + 2], data[i + 3], data[i + 4]});
    }
    return tokens;
}

TEST(LanguageServer, TokensFollowAnEditInTheClientsColumns) {
    struct TCase {
        const char* Inserted;
        const char* Encoding;
        int Shift; // the inserted text's length in the encoding's units
    };
    // "Höhle " has six characters and seven bytes, as the ö takes two. The face and its space add
    // 2 + 1 units in UTF-16 (9), 4 + 1 bytes in UTF-8 (12) and 1 + 1 characters in UTF-32 (8).
    const TCase cases[] = {
        {"H\u00f6hle ", "utf-16", 6},
        {"H\u00f6hle ", "utf-8", 7},
        {"H\u00f6hle \U0001F600 ", "utf-16", 9}, // the face needs two UTF-16 units
        {"H\u00f6hle \U0001F600 ", "utf-8", 12},
        {"H\u00f6hle \U0001F600 ", "utf-32", 8},
    };
    const std::string story = FixtureStory();
    const auto [speechLine, speechAt] = Find(story, "\"Where now?\"");
    // Ending at column 0 of the next line takes in the whole line whatever its length, so the same
    // range still fits after the insertion.
    const json range = {{"start", {{"line", speechLine}, {"character", 0}}},
                        {"end", {{"line", speechLine + 1}, {"character", 0}}}};
    const json tokensOfTheLine = {{"textDocument", {{"uri", Uri}}}, {"range", range}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Inserted) + " in " + c.Encoding);
        // The encoding is settled during the handshake, so each case needs a client of its own.
        TClient client(json{{"general", {{"positionEncodings", {c.Encoding}}}}});
        client.Open(story);
        const auto before = AbsoluteTokens(
            client.Result("textDocument/semanticTokens/range", tokensOfTheLine)["data"]);
        // Taken before the edit, to compare the number of tokens in the whole story afterwards.
        const json full =
            client.Result("textDocument/semanticTokens/full", {{"textDocument", {{"uri", Uri}}}});
        const json start = {{"line", speechLine}, {"character", 0}};
        client.Notify("textDocument/didChange",
                      {{"textDocument", {{"uri", Uri}, {"version", 2}}},
                       {"contentChanges",
                        {{{"range", {{"start", start}, {"end", start}}}, {"text", c.Inserted}}}}});
        const auto after = AbsoluteTokens(
            client.Result("textDocument/semanticTokens/range", tokensOfTheLine)["data"]);

        // The same tokens, moved right by the inserted text, in the range and in
        // the whole story.
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before[0][0], static_cast<int>(speechLine));
        // Find() counts characters, so this holds in UTF-8 only while the text in front of the
        // speech on its line is plain ASCII.
        EXPECT_EQ(before[0][1], static_cast<int>(speechAt));
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            auto moved = before[i];
            // Only tokens on the edited line move; the columns of any other line have to stay as
            // they were.
            if (moved[0] == static_cast<int>(speechLine))
                moved[1] += c.Shift;
            EXPECT_EQ(after[i], moved) << "token " << i;
        }
        const auto whole = AbsoluteTokens(client.Result(
            "textDocument/semanticTokens/full", {{"textDocument", {{"uri", Uri}}}})["data"]);
        EXPECT_EQ(whole.size(), AbsoluteTokens(full["data"]).size());
        // The relative numbers of a full answer depend on all earlier tokens. Finding the moved
        // token there shows that both requests agree on its absolute place.
        EXPECT_NE(std::find(whole.begin(), whole.end(), after[0]), whole.end());
    }
}

TEST(LanguageServer, SpellingWhenTheClientSwitchesItOn) {
    const std::string story =
        Windows1252ToUtf8(ReadFileBytes(std::string(QOR_FIXTURES_DIR) + "/cli/misspelt.qor"));
    // Picks the spelling findings out by their source, so that findings of the other checks in the
    // same publication do not disturb the count.
    auto unknownWords = [](const json& diagnostics) {
        std::vector<std::string> words;
        for (const json& diagnostic : diagnostics)
            if (diagnostic["source"] == "qor-spelling")
                words.push_back(diagnostic["message"]);
        return words;
    };
    TClient off;
    off.Open(story);
    EXPECT_TRUE(unknownWords(off.Diagnostics()).empty());

    // This client needs the en_US dictionary to be available where the test runs.
    TClient on(json::object(), {{"spelling", {{"enabled", true}, {"dictionary", "en_US"}}}});
    on.Open(story);
    const std::vector<std::string> words = unknownWords(on.Diagnostics());
    EXPECT_EQ(words.size(), 6u);
    EXPECT_NE(std::find(words.begin(), words.end(), "unknown word 'evrywhere'"), words.end());

    // Switched off again through the workspace settings.
    on.Notify("workspace/didChangeConfiguration", {{"settings", {{"qor", {{"spelling", false}}}}}});
    // Diagnostics() returns the newest publication, so this passes only if the change of settings
    // made the server publish again; otherwise the six words would still be found.
    EXPECT_TRUE(unknownWords(on.Diagnostics()).empty());
}

TEST(LanguageServer, BadInputGetsAnAnswerAndLosesNothing) {
    TClient client;
    client.Open(FixtureStory());
    // The line count is the witness that no bad message altered the open story.
    const std::size_t lines = client.Server().Document(Uri)->Lines().size();
    struct TCase {
        const char* Name;
        std::string Body;
        int Code; // 0: no answer
    };
    // The codes are JSON-RPC's: -32700 for text that does not parse, -32600 for an invalid
    // request, -32601 for an unknown method and -32602 for bad parameters. Notifications get no
    // answer even when they are wrong.
    const TCase cases[] = {
        {"not JSON", "{\"jsonrpc\":", -32700},
        {"no method", "{\"jsonrpc\":\"2.0\",\"params\":{}}", -32600},
        {"unknown request",
         R"({"jsonrpc":"2.0","id":7,"method":"textDocument/frobnicate","params":{"textDocument":{"uri":"file:///tmp/story.qor"}}})",
         -32601},
        {"never opened",
         R"({"jsonrpc":"2.0","id":8,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///other.qor"},"position":{"line":0,"character":0}}})",
         -32602},
        {"bad position",
         R"({"jsonrpc":"2.0","id":9,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///tmp/story.qor"},"position":"x"}})",
         -32602},
        {"unknown notification", R"({"jsonrpc":"2.0","method":"custom/thing","params":{}})", 0},
        {"change of a closed file",
         R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///other.qor"},"contentChanges":[{"text":"x"}]}})",
         0},
        {"change without text",
         R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///tmp/story.qor"},"contentChanges":[{"text":"x"},{"range":1}]}})",
         0},
    };
    for (const TCase& c : cases) {
        // Drops earlier messages, so the counts below cover this case alone.
        client.Received.clear();
        // Bad input must not end the session: only "exit" makes the server stop.
        EXPECT_TRUE(client.HandleRaw(c.Body)) << c.Name;
        if (c.Code) {
            ASSERT_EQ(client.Received.size(), 1u) << c.Name;
            EXPECT_EQ(client.Received[0]["error"]["code"], c.Code) << c.Name;
        } else {
            EXPECT_TRUE(client.Received.empty()) << c.Name;
        }
        // In the last case a valid change to the single line "x" comes before a broken one. The
        // count stays the same only if the changes of one message are applied all together or not
        // at all.
        EXPECT_EQ(client.Server().Document(Uri)->Lines().size(), lines) << c.Name;
    }
    // A notification cannot be answered, so the log is where an unknown one leaves its trace.
    EXPECT_NE(client.Log().find("custom/thing"), std::string::npos);

    EXPECT_TRUE(client.Request("shutdown", nullptr)["result"].is_null());
    // After "shutdown" even a well-formed request is refused; only "exit" is still due.
    EXPECT_EQ(client.Request("textDocument/hover", client.At(0, 0))["error"]["code"], -32600);
    EXPECT_FALSE(client.Notify("exit", nullptr));
    // The status is 0 because "shutdown" came before "exit"; the next test shows the opposite.
    EXPECT_EQ(client.Server().ExitStatus(), 0);
}

TEST(LanguageServer, RequestsBeforeInitializeAreRefused) {
    std::ostringstream out;
    std::ostringstream log;
    // The input is framed here because the complete loop reads it from a stream, unlike the client
    // above.
    std::istringstream in(Framed(R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})") +
                          Framed(R"({"jsonrpc":"2.0","method":"exit"})"));
    // The early "shutdown" is refused with -32002, the protocol's code for a server not yet
    // initialized, and so does not count as one.
    EXPECT_EQ(RunLanguageServer(in, out, log, {}), 1); // exit without shutdown
    EXPECT_NE(out.str().find("-32002"), std::string::npos) << out.str();
}

} // namespace
} // namespace qor::lsp
