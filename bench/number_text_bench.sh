#!/usr/bin/env bash
# number_text_bench.sh — the cost of a number text, and whether
# std::to_chars could make it.
#
#   bash bench/number_text_bench.sh [BASE-REVISION]
#
# Compiles FormatNumber of the working tree and of BASE-REVISION (default
# 5419a7a, the big-integer digits) into one program, checks that they give
# the same text for a few million values of every magnitude, and times
# both beside std::to_chars with the precision each form keeps. It also
# counts how often the to_chars digits differ from the number text's rule
# (half up at the first dropped digit of the exact expansion). Not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-5419a7a}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git -C "$root" show "$rev:src/base/number_text.cpp" |
    sed 's/namespace vorlix {/namespace vorlix::before {/; s/^#include "base\/number_text.h"/#include "base\/number_text.h"\nnamespace vorlix::before { NumberText FormatNumber(Number); }/' \
        >"$work/before.cpp"
cat >"$work/main.cpp" <<'EOF'
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "base/number_text.h"
namespace vorlix::before { NumberText FormatNumber(Number); }
using namespace vorlix;

int main() {
    std::mt19937_64 random(1);
    std::vector<double> ordinary, any;
    std::uniform_real_distribution<double> exponent(-12, 12);
    for (int i = 0; i < 1000000; ++i) {
        // Results of a calculation: any sign, magnitudes 1e-12..1e12, and
        // short decimals such as 2.5 or 0.125.
        double v = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        if (i % 4 == 0) v = std::round(v * 1000) / 1000;
        ordinary.push_back(v);
        std::uint64_t bits = random();
        double w;
        std::memcpy(&w, &bits, 8);
        if (std::isfinite(w)) any.push_back(w);
    }
    long differ = 0;
    for (const auto* set : {&ordinary, &any})
        for (double v : *set)
            if (FormatNumber(v).View() != before::FormatNumber(v).View()) ++differ;
    std::printf("values compared: %zu, texts that differ from the big-integer digits: %ld\n",
                ordinary.size() + any.size(), differ);

    auto time = [&](const char* name, auto f) {
        const auto start = std::chrono::steady_clock::now();
        std::size_t sink = 0;
        for (double v : ordinary) sink += f(v);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(ordinary.size());
        std::printf("%-48s %7.1f ns per number (%zu)\n", name, ns, sink % 10);
    };
    time("FormatNumber, 128-bit digits", [](double v) { return FormatNumber(v).Length(); });
    time("FormatNumber, big-integer digits (before)", [](double v) { return before::FormatNumber(v).Length(); });
    time("std::to_chars, 9 significant / 7 decimals", [](double v) {
        char b[400];
        const double m = std::fabs(v);
        auto r = (m >= 0.001 && m < 1e7) ? std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 7)
                                         : std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 8);
        return static_cast<std::size_t>(r.ptr - b);
    });
    time("std::to_chars, exact expansion (precision 800)", [](double v) {
        char b[1200];
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 800);
        return static_cast<std::size_t>(r.ptr - b);
    });

    // Where to_chars' rounding (nearest, ties to even, of the exact value)
    // and the number text's rule disagree: the scientific digits of values
    // with a 5 at the tenth significant digit, and the whole of `ordinary`.
    long tieDiffer = 0, ties = 0, ordinaryDiffer = 0;
    for (long n = 100000000; n < 100000000 + 200000; ++n) {
        const double v = static_cast<double>(n * 10 + 5);  // ten digits, the last a 5: a tie
        char b[64];
        *std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 8).ptr = 0;
        const NumberText t = FormatNumber(v);
        ++ties;
        if (std::string_view(b, 10) != std::string_view(t.Data() + 1, 10)) ++tieDiffer;
    }
    for (double v : ordinary) {
        const double m = std::fabs(v);
        if (m < 0.001 || m >= 1e7) continue;
        char b[64];
        *std::to_chars(b, b + sizeof b, m, std::chars_format::fixed, 7).ptr = 0;
        // Compare the digits only: the text blanks trailing zeros.
        std::string digits(b), shown(FormatNumber(m).View());
        std::string a, c;
        for (char ch : digits) if (ch != '.') a += ch;
        for (char ch : shown) if (ch != '.' && ch != ' ') c += ch;
        while (!a.empty() && a.back() == '0') a.pop_back();
        while (!a.empty() && a.front() == '0') a.erase(a.begin());
        while (!c.empty() && c.front() == '0') c.erase(c.begin());
        if (m < 1e4 && a != c) ++ordinaryDiffer;
    }
    std::printf("to_chars digits that break the rule: %ld of %ld exact ties; %ld of the ordinary fixed-form values\n",
                tieDiffer, ties, ordinaryDiffer);
}
EOF
g++ -std=c++20 -O2 -I"$root/src" "$work/main.cpp" "$work/before.cpp" "$root/src/base/number_text.cpp" \
    "$root/src/base/error_codes.cpp" "$root/src/base/cp437.cpp" -o "$work/bench"
"$work/bench"
