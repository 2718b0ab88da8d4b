// qor-map-layout: Graphviz's dot layout of the DOT text on standard input, as the
// records of LayoutRecords.h ("layout") or as an SVG drawing ("svg"), or igraph's
// layered layout of the boxes described there (LayeredLayout.h, "layered"), on
// standard output. The editor and the command line run it as a child process that they can
// kill (LayoutProcess.h).
#include "GraphvizLayout.h"
#include "LayeredLayout.h"
#include "LayoutRecords.h"

#include <cstring>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    const bool layout = argc == 2 && std::strcmp(argv[1], "layout") == 0;
    const bool svg = argc == 2 && std::strcmp(argv[1], "svg") == 0;
    const bool layered = argc == 2 && std::strcmp(argv[1], "layered") == 0;
    if (!layout && !svg && !layered) {
        std::cerr << "usage: qor-map-layout layout|svg < MAP.dot, or layered < BOXES\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    if (layered) {
        try {
            qor::WriteLayeredLayout(std::cin, std::cout);
        } catch (const std::runtime_error& error) {
            std::cerr << error.what() << '\n';
            return 1;
        }
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    const std::string dot{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
    try {
        const qor::TGraphvizLayout graphviz(dot);
        if (layout)
            qor::WriteLayoutRecords(graphviz, std::cout);
        else
            std::cout << graphviz.Render("svg");
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
