/*
 * Turns a normalised value into display text according to the parameter's kind; valueToText serves
 * both the host string callback and the knob text. Each kind maps the value through its own curve
 * over minValue and maxValue, then formats it with snprintf and the unit. Durations go through
 * describeDuration, which picks the largest unit with a whole count. Kinds without a case fall
 * through to linear formatting at the end.
 */
#include "AudioParameterFloatOrvalis.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace juce
{

namespace
{
    // Formats into a scratch buffer larger than any value text, then keeps what fits the
    // 50-byte text field, cut at a character boundary.
    template <typename... Args>
    std::string format (const char* pattern, Args... args)
    {
        // Zero-filled, so the buffer holds a terminated string even if snprintf writes nothing.
        char text[256] = {};
        std::snprintf (text, sizeof (text), pattern, args...);
        return truncateUtf8 (text, AudioParameterFloatOrvalis::maxTextBytes);
    }

    // e ^ ((ln hi - ln lo) x + ln lo), in single precision, widened.
    double logarithmicValue (float x, float lo, float hi)
    {
        // The logs need positive bounds; everything is computed in float and only widened at the
        // end.
        const float logLo = std::log (lo);
        const float f = std::exp ((std::log (hi) - logLo) * x + logLo);
        return (double) f;
    }

    double reciprocalOrZero (float bound)
    {
        // A zero bound yields 0 rather than a division by zero.
        return bound == 0.0f ? 0.0 : 1.0 / (double) bound;
    }

    struct DurationUnit
    {
        double seconds;
        const char* singular;
        const char* plural;
    };

    // Ordered from largest to smallest, so the first row with a nonzero count wins; a month counts
    // as 30 days and a year as 365.
    constexpr DurationUnit durationUnits[] = {
        { 31536000.0, " year",   " years" },
        { 2592000.0,  " month",  " months" },
        { 86400.0,    " day",    " days" },
        { 3600.0,     " hour",   " hours" },
        { 60.0,       " minute", " minutes" },
        { 1.0,        " sec",    " sec" },
        { 0.001,      " ms",     " ms" },
        { 0.000001,   " micros", " micros" }
    };
}

std::string AudioParameterFloatOrvalis::describeDuration (double seconds)
{
    for (const auto& row : durationUnits)
    {
        // For 90 seconds every row above minute floors to 0, the minute row gives floor 1.5 = 1,
        // and the text is "1 minute".
        const auto count = std::floor (seconds / row.seconds);

        if (count != 0.0 && ! std::isnan (count))
        {
            // Capped before the cast, so an infinite or huge count prints as INT_MAX.
            const auto n = (int) std::fmin (count, (double) INT_MAX);
            return std::to_string (n) + (n == 1 ? row.singular : row.plural);
        }
    }

    // Reached for anything under a microsecond, including 0.
    return "0 micros";
}

std::string AudioParameterFloatOrvalis::valueToText (float x) const
{
    // A NaN value is shown as 0.
    if (std::isnan (x))
        x = 0.0f;

    const auto unitText = unit.toStdString();
    const char* u = unitText.c_str();
    const float lo = minValue;
    const float hi = maxValue;

    switch (kind)
    {
        case kindPercent:
            // 0.5 gives 50 followed by the unit.
            return format ("%d %s", (int) std::round ((double) (x * 100.0f)), u);

        case kindCubic:
            // With lo 0 and hi 8, x = 0.5 gives 8 * 0.125 = 1, shown as "+1.0"; zero or below
            // shows OFF.
            if (x > 0.0f)
                return format ("%+.1f %s", (double) (hi - lo) * ((double) x * x * x) + lo, u);
            return "OFF";

        case kindGain10:
        case kindGain18:
            if (x > 0.0f)
            {
                const double k = kind == kindGain10 ? 3.162278 : 8.0;
                // Decibels of k * x cubed; at x = 1 this reads +10.0 dB for kindGain10 and +18.1
                // dB for kindGain18.
                return format ("%+.1f %s", 20.0 * std::log10 ((double) x * x * (k * x)), u);
            }
            return "OFF";

        case kindFrequency:
        {
            const auto c = logarithmicValue (x, lo, hi);

            if (c == 0.0)       return format ("0 %s", u);
            // Below 0.3 the value is shown as a period: 0.25 gives 4 seconds, shown as "4 sec".
            if (c < 0.3)        return format ("%s", describeDuration (1.0 / c).c_str());
            if (c < 3.0)        return format ("%.2f %s", c, u);
            if (c < 30.0)       return format ("%.1f %s", c, u);
            if (c <= 1000.0)    return format ("%.0f %s", c, u);
            // Between 1000 and 19000 one decimal in thousands is shown: 2500 gives "2.5 k" before
            // the unit.
            if (c <= 19000.0)   return format ("%.1f k%s", c * 0.001, u);
            return format ("%.0f k%s", c * 0.001, u);
        }

        case kindLogarithmic:
        {
            const auto c = logarithmicValue (x, lo, hi);

            if (c == 0.0)       return format ("0 %s", u);
            if (c < 3.0)        return format ("%.2f %s", c, u);
            if (c < 30.0)       return format ("%.1f %s", c, u);
            return format ("%.0f %s", c, u);
        }

        case kindFifteen:
            // x from 0 to 1 spans 0 to 15: 0.5 gives "+7.5".
            return format ("%+.01f %s", (double) (x * 15.0f), u);

        case kindOctaves:
            // Spans 0.1 to 5.0: x = 0.5 gives 0.25 * 4.9 + 0.1 = 1.325, shown as "1.3".
            return format ("%.01f %s", (double) (x * x) * 4.9 + 0.1, u);

        case kindChoice:
        {
            if (choices.empty())
                return "Modes not set!";

            const auto index = getChoiceIndexFor (x);

            // An index past the named choices shows empty text.
            if (index < 0 || index >= (int) choices.size())
                return {};

            return format ("%s", choices[(size_t) index].c_str());
        }

        case kindBipolar:
        {
            const float span = hi - lo;
            const float v = span * x + lo;

            // Spans of 11 or more show whole numbers: with lo -12 and hi 12, x = 0.25 gives -6. A
            // rounded 0 shows as a padded "0".
            if (span >= 11.0f)
            {
                const auto n = (int) std::roundf (v);
                return n != 0 ? format ("%+d %s", n, u) : format ("  0 %s", u);
            }

            return std::fabs (v) >= 0.1f ? format ("%+.1f %s", (double) v, u) : format ("  0.0 %s", u);
        }

        case kindRatio:
        {
            const auto a = reciprocalOrZero (lo);
            const auto b = reciprocalOrZero (hi);
            // Interpolates the reciprocals along sqrt(x) and inverts the result. With lo 1 and hi
            // 20, x = 0.25 gives h = 0.5 * (0.05 - 1) + 1 = 0.525, and c = 1.9, shown as "1.9"
            // before the unit.
            const auto h = (double) std::sqrt (x) * (b - a) + a;
            const auto c = h == 0.0 ? 0.0 : 1.0 / h;
            return format (c >= 10.0 ? "%.0f%s" : "%.1f%s", c, u);
        }

        case kindDuration:
        {
            const auto c = logarithmicValue (x, lo, hi);
            // A non-positive duration shows as 0 with the unit.
            return c > 0.0 ? format ("%s", describeDuration (c).c_str()) : format ("0 %s", u);
        }

        default:
            break;
    }

    // A plain 0 to 1 range shows one decimal: 0.37 gives "0.4".
    if (lo == 0.0f && hi == 1.0f)
        return format ("%.01f %s", (double) convertFrom0to1 (x), u);

    const float v = (hi - lo) * x + lo;
    const bool forceSign = lo < 0.0f;

    // Integer kinds or ranges reaching past 29 show no decimals; a negative lower bound forces a
    // sign.
    if (kind == kindInteger || hi > 29.0f)
        return format (forceSign ? "%+.0f %s" : "%.0f %s", (double) v, u);

    // Upper bounds above 2.9 and up to 29 get one decimal; smaller ones get two.
    if (hi > 2.9f)
        return format (forceSign ? "%+.01f %s" : "%.01f %s", (double) v, u);

    return format (forceSign ? "%+.02f %s" : "%.02f %s", (double) v, u);
}

} // namespace juce
