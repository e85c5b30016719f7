/*
 * Supplies the real clock, the effective user's login name and the host program's path through the
 * header's static function pointers, which a test may repoint, and formats a time as UTC text.
 */
#include "PlatformInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

PlatformInfo::TimeSource PlatformInfo::currentTime = &PlatformInfo::systemTime;
PlatformInfo::TextSource PlatformInfo::userName = &PlatformInfo::systemUserName;
PlatformInfo::TextSource PlatformInfo::hostApplicationPath = &PlatformInfo::systemHostApplicationPath;

std::time_t PlatformInfo::systemTime()
{
    return std::time (nullptr);
}

juce::String PlatformInfo::systemUserName()
{
    // A non-positive answer means the system offers no hint, so the buffer starts at 16,384 bytes.
    const auto suggested = sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer ((size_t) (suggested > 0 ? suggested : 16384));

    passwd entry {};
    passwd* found = nullptr;

    // The suggested size is only a hint: an entry with long fields needs a larger buffer.
    int error = 0;

    while ((error = getpwuid_r (geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (1u << 20))
        buffer.resize (buffer.size() * 2);

    // An ERANGE that outlasts the size cap, any other error, or no entry for the user all give an
    // empty name.
    if (error != 0 || found == nullptr)
        return {};

    return juce::String::fromUTF8 (found->pw_name);
}

juce::String PlatformInfo::systemHostApplicationPath()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName();
}

juce::String PlatformInfo::formatUtc (std::time_t time)
{
    std::tm utc {};

    // A time that gmtime_r can't convert gives empty text rather than a partly filled date.
    if (gmtime_r (&time, &utc) == nullptr)
        return {};

    char text[30] = {};
    std::strftime (text, sizeof (text), "%FT%TZ", &utc);
    return text;
}
