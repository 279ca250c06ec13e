#include "tools/relgen/release.h"
#include "tools/common/regex.h"
#include <sstream>
#include "tools/assetc/core/assets.h"

namespace relgen {

namespace {

const char* const MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const DayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Sakamoto's rule: 0 is Sunday.
int Weekday(int y, int m, int d) {
    static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

bool ValidDay(int y, int m, int d) {
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m >= 1 && m <= 12 && d >= 1 && d <= days[m - 1] && (m != 2 || d <= 28 || leap);
}

}  // namespace

bool LoadRelease(const std::string& path, const group::GroupFile& group, Fields& fields, std::string& error) {
    std::string text;
    if (!assetc::ReadFile(path, text)) {
        error = path + ": cannot read";
        return false;
    }
    std::istringstream in(text);
    std::string line, version, date;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key, value, more;
        if (!(words >> key)) continue;
        if (!(words >> value) || (words >> more) || (key != "version" && key != "date")) {
            error = path + ": not understood: " + line;
            return false;
        }
        (key == "version" ? version : date) = value;
    }
    // D.DD as the programs' own "v1.00"; the zip's 8.3 name keeps two digits of it.
    if (!std::regex_match(version, std::regex("[0-9]\\.[0-9][0-9]"))) {
        error = path + ": the version must read like 1.00, not \"" + version + "\"";
        return false;
    }
    std::smatch m;
    if (!std::regex_match(date, m, std::regex("([0-9]{4})-([0-9]{2})-([0-9]{2})"))) {
        error = path + ": the date must read like 1997-12-24, not \"" + date + "\"";
        return false;
    }
    int y = std::stoi(m[1]), mo = std::stoi(m[2]), d = std::stoi(m[3]);
    // DOS file dates begin in 1980.
    if (y < 1980 || y > 2107 || !ValidDay(y, mo, d)) {
        error = path + ": " + date + " is no date a DOS file can carry";
        return false;
    }
    fields = group::GroupFields(group);
    fields["version"] = version;
    fields["date"] = date;
    fields["year"] = m[1];
    fields["zip"] = group.zipPrefix + version.substr(0, 1) + version.substr(2, 1) + ".ZIP";
    fields["changelog-date"] = std::string(DayNames[Weekday(y, mo, d)]) + ", " + std::string(m[3]) + " " +
                               MonthNames[mo - 1] + " " + std::string(m[1]) + " 00:00:00 +0000";
    return true;
}

}  // namespace relgen
