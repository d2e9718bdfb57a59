#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/hexagram/calendar/ChineseCalendar.h"
#include "support/TestEnv.h"

namespace calendartest {

/// The rows of a CSV file in tests/data, header dropped, each split at commas.
inline std::vector<std::vector<std::string>> dataCsvRows(const std::string& fileName)
{
    std::ifstream in(testsupport::testDataDir().toStdString() + "/" + fileName);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        std::stringstream fieldStream(line);
        std::string field;
        while (std::getline(fieldStream, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

/// "YYYY-MM-DD HH:MM:SS" as a CivilTime (all zero when it does not parse).
inline calendar::CivilTime parseMoment(const std::string& text)
{
    calendar::CivilTime t;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second) != 6)
        return {};
    return t;
}

} // namespace calendartest
