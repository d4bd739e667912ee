// random_texts.h — seeded random texts of the tokens the evaluator knows.
//
// The same seed gives the same texts, so a failure repeats.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>

namespace vorlix::testing {

class RandomTexts {
public:
    // One of `pieces`, chosen at random.
    std::string Pick(std::initializer_list<const char*> pieces) {
        std::uniform_int_distribution<std::size_t> index(0, pieces.size() - 1);
        return pieces.begin()[index(random)];
    }

    // A random text of tokens the evaluator gives meaning to; mostly with
    // balanced parentheses, so that it passes the pre-pass.
    std::string Tokens(std::size_t count) {
        const bool balanced = std::uniform_int_distribution<int>(0, 4)(random) != 0;
        std::string text;
        int open = 0;
        for (std::size_t i = 0; i < count; ++i) {
            std::string token =
                Pick({"1",           "2.5",  "0",  ".",  "1E", "E",   "-",   "+",    "*",    "/",
                      "^",           "(",    ")",  "(",  ")",  ",",   "<",   ">",    "=",    "X",
                      "Y",           "F",    "G",  "H",  "PI", "LE",  "SIN", "SQRT", "LN",   "ASIN",
                      "RND",         "MIN",  "IF", "%",  "$",  "'",   "\"",  "~",    "1E$F", "1E-5",
                      "99999999999", "1E38", "Q",  "F(", "G(", "IF(", "%F(", "$G(",  "H'("});
            if (token.back() == '(') ++open;
            if (token == ")") {
                if (balanced && open == 0) continue;
                --open;
            }
            text += token;
        }
        if (balanced) text.append(static_cast<std::size_t>(open > 0 ? open : 0), ')');
        return text;
    }

    std::mt19937 random{20240611};
};

}  // namespace vorlix::testing
