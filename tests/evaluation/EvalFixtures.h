/*
 * Builds inputs in memory for the evaluation tests: a document of 539 lines filled by index, and
 * flags marking omitted years by year number.
 */
#pragma once
// Small documents for the evaluation tests: every line empty unless set.

#include "evaluation/EvalCommon.h"

#include <initializer_list>
#include <utility>

namespace evalfix {

inline evaluation::Lines doc(std::initializer_list<std::pair<int, const char*>> lines)
{
    evaluation::Lines d;
    // Indexes run from 0 to 538; a pair with a higher index has no line to land on.
    for (int i = 0; i <= 538; ++i)
        d << QString();
    for (const auto& [i, text] : lines)
        d[i] = QString::fromUtf8(text);
    return d;
}

inline void set(evaluation::Lines& d, int line, const QString& text)
{
    d[line] = text;
}

inline evaluation::OmitFlags noneOmitted()
{
    evaluation::OmitFlags f{};
    return f;
}

inline evaluation::OmitFlags omitted(std::initializer_list<int> years)
{
    evaluation::OmitFlags f{};
    for (int y : years)
        f[y] = true;
    return f;
}

}  // namespace evalfix
