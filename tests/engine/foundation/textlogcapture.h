#pragma once
// A logger for the text tests: keeps every line with its category.

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/log.h"

class CTextLogCapture : public CLogger
{
public:
    void Log(int category, CString const&, int, CString const& text) override
    {
        m_Lines.emplace_back(category, text.GetString());
    }

    int Count(int category) const
    {
        int n = 0;
        for (auto const& line : m_Lines)
            n += line.first == category;
        return n;
    }
    // The lines of a category that begin with a text.
    int Count(int category, std::string const& prefix) const
    {
        int n = 0;
        for (auto const& line : m_Lines)
            n += line.first == category && line.second.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::pair<int, std::string> > m_Lines;
};
