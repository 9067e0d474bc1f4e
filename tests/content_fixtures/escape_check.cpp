// Built against data that content_gen generated from escape/true_false.json: every statement
// must come out of the compiled C++ byte for byte as the JSON file holds it.

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/content.h"

int main() {
    std::ifstream in(RQ_ESCAPE_FIXTURE);
    const auto doc = nlohmann::json::parse(in);
    const auto& want = doc.at("statements");
    const auto& have = rq::content::level1_true_false();
    if (have.size() != want.size()) {
        std::fprintf(stderr, "%zu statements compiled, %zu in the fixture\n", have.size(), want.size());
        return 1;
    }
    int bad = 0;
    for (std::size_t i = 0; i < have.size(); ++i) {
        const auto text = want[i].at("text").get<std::string>();
        if (have[i].text != text || have[i].is_true != want[i].at("true").get<bool>() ||
            have[i].explanation != want[i].at("explanation").get<std::string>() ||
            have[i].misconception != want[i].at("misconception").get<std::string>()) {
            std::fprintf(stderr, "statement %zu differs: compiled %zu bytes, fixture %zu bytes\n", i + 1,
                         have[i].text.size(), text.size());
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}
