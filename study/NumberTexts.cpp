// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/NumberTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale.h>
#include <vector>

namespace {

// A field never grows beyond this, whatever width a code asks for.
constexpr int64_t MaxFieldWidth = 1000;

int64_t CappedWidth(long double w)
{
    if (!(w == w))
        return 0;
    if (w >= MaxFieldWidth)
        return MaxFieldWidth;
    if (w <= -MaxFieldWidth)
        return -MaxFieldWidth;
    return static_cast<int64_t>(w);
}

std::string PadLeft(const std::string& s, int64_t width)
{
    if (width <= static_cast<int64_t>(s.size()))
        return s;
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

std::string NonFinite(long double Value)
{
    if (std::isnan(Value))
        return "NaN";
    return Value < 0 ? "-Inf" : "Inf";
}

// The 18 significant decimal digits of |v| (correctly rounded) and the
// decimal exponent of the first: |v| = d0.d1...d17 · 10^exp.
// The C library writes the locale's decimal mark between d0 and d1; only the
// digits are taken, so any mark (".", ",", several bytes) does no harm.
void SignificantDigits(long double v, int digits[18], int& exp10)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    int n = 0;
    const char* p = buf;
    for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9' && n < 18)
            digits[n++] = *p - '0';
    while (n < 18)
        digits[n++] = 0;
    exp10 = 0;
    if (*p == 'e' || *p == 'E')
        exp10 = static_cast<int>(std::strtol(p + 1, nullptr, 10));
}

// Fixed point with d decimals: 18 significant digits first, then half away from zero.
std::string FixedText(long double Value, int d)
{
    int sig[18];
    int e = 0;
    if (Value == 0.0L) {
        for (int& s : sig)
            s = 0;
    } else {
        SignificantDigits(Value, sig, e);
    }
    auto sigAt = [&](int64_t power) -> int {  // digit at 10^power
        const int64_t i = e - power;
        return (i >= 0 && i < 18) ? sig[i] : 0;
    };
    const int64_t hi = e > 0 ? e : 0;
    // Digits from 10^hi down to 10^-d, most significant first.
    std::vector<int> ds;
    ds.reserve(static_cast<size_t>(hi + d + 2));
    for (int64_t power = hi; power >= -d; --power)
        ds.push_back(sigAt(power));
    if (sigAt(-d - 1) >= 5) {
        size_t i = ds.size();
        bool carry = true;
        while (carry && i > 0) {
            --i;
            if (++ds[i] == 10)
                ds[i] = 0;
            else
                carry = false;
        }
        if (carry)
            ds.insert(ds.begin(), 1);
    }
    const size_t intCount = ds.size() - static_cast<size_t>(d);
    size_t first = 0;
    while (first + 1 < intCount && ds[first] == 0)
        ++first;
    std::string s;
    // Every negative value keeps its sign, also one that rounds to zero
    // (-0.0001 with one decimal is "-0.0"); -0 is not negative.
    if (Value < 0)
        s += '-';
    for (size_t i = first; i < intCount; ++i)
        s += static_cast<char>('0' + ds[i]);
    s += '.';
    for (size_t i = intCount; i < ds.size(); ++i)
        s += static_cast<char>('0' + ds[i]);
    return s;
}

// Integer text of an integral value; exact for every finite long double.
std::string IntegerText(long double r)
{
    if (r == 0.0L)
        return "0";  // also for -0
    std::string digits;
    long double a = std::fabs(r);
    if (a < 1e18L) {
        uint64_t u = static_cast<uint64_t>(a);
        while (u > 0) {
            digits.insert(digits.begin(), static_cast<char>('0' + u % 10));
            u /= 10;
        }
    } else {
        // "%.0Lf" prints an integral value exactly and carries no decimal mark.
        std::vector<char> buf(5000);
        std::snprintf(buf.data(), buf.size(), "%.0Lf", a);
        digits = buf.data();
    }
    return (r < 0 ? "-" : "") + digits;
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Position counting from 1.
int32_t Pos(size_t index)
{
    return index >= static_cast<size_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(index + 1);
}

// strtold of the "C" locale, whatever locale the program has set.
long double StrToLdC(const std::string& s)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtold_l(s.c_str(), nullptr, cLocale);
}

}  // namespace

long double RoundHalfEven(long double v)
{
    long double r = std::round(v);  // halves away from zero
    if (std::fabs(r - v) == 0.5L && std::fmod(r, 2.0L) != 0.0L)
        r = r - std::copysign(1.0L, v);
    return r;
}

std::string FormatReal(long double Value, long double Code)
{
    const long double wReal = std::trunc(Code);
    const int64_t w = CappedWidth(wReal);
    const long double dReal = RoundHalfEven((Code - wReal) * 10);
    const int d = (dReal == dReal) ? static_cast<int>(dReal) : 0;  // within -10..10
    if (!std::isfinite(Value))
        return PadLeft(NonFinite(Value), d > 0 ? w + d + 2 : w);
    if (d > 0)
        return PadLeft(FixedText(Value, d), w + d + 2);
    return PadLeft(IntegerText(RoundHalfEven(Value)), w);
}

void TextToInt(const std::string& Text, int32_t& Value, int32_t& Code)
{
    Value = 0;
    const size_t n = Text.size();
    size_t i = 0;
    while (i < n && IsBlank(Text[i]))
        ++i;
    bool negative = false;
    if (i < n && (Text[i] == '+' || Text[i] == '-')) {
        negative = Text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Magnitude limit: 2147483647, or 2147483648 with a minus sign.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    const size_t firstDigit = i;
    for (; i < n; ++i) {
        const int digit = base == 16 ? HexValue(Text[i]) : (IsDigit(Text[i]) ? Text[i] - '0' : -1);
        if (digit < 0)
            break;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            Code = Pos(i);  // the digit that leaves the 32-bit range
            return;
        }
    }
    if (i == firstDigit || i < n) {
        Code = Pos(i);  // a missing digit (at the end, too) or a character that does not fit
        return;
    }
    Value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    Code = 0;
}

void TextToReal(const std::string& Text, long double& Value, int32_t& Code)
{
    Value = 0.0L;
    const size_t n = Text.size();
    size_t i = 0;
    while (i < n && IsBlank(Text[i]))
        ++i;
    const size_t start = i;
    if (i < n && (Text[i] == '+' || Text[i] == '-'))
        ++i;
    const size_t mantissa = i;
    size_t intDigits = 0;
    while (i < n && IsDigit(Text[i])) {
        ++i;
        ++intDigits;
    }
    size_t fracDigits = 0;
    // ".5" and "5." are numbers, as in most readers; "." alone is not.
    if (i < n && Text[i] == '.') {
        ++i;
        while (i < n && IsDigit(Text[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) {
        Code = Pos(i);
        return;
    }
    if (i < n && (Text[i] == 'e' || Text[i] == 'E')) {
        ++i;
        if (i < n && (Text[i] == '+' || Text[i] == '-'))
            ++i;
        const size_t expStart = i;
        while (i < n && IsDigit(Text[i]))
            ++i;
        if (i == expStart) {
            Code = Pos(i);
            return;
        }
    }
    if (i < n) {
        Code = Pos(i);
        return;
    }
    // An overflow is the reader's inf; an underflow (1e-5000) keeps the value
    // the reader gives, 0 or subnormal.
    const long double v = StrToLdC(Text.substr(start));
    if (std::isinf(v)) {
        Code = Pos(mantissa);  // too large for the extended type: the number's first digit
        return;
    }
    Value = v;
    Code = 0;
}

bool FileThere(const std::string& Name)
{
    if (Name.empty())
        return false;
    std::error_code ec;
    // A directory opens for reading on some systems but is no file to read.
    if (!std::filesystem::is_regular_file(std::filesystem::path(Name), ec))
        return false;
    std::ifstream f(Name, std::ios::in | std::ios::binary);
    const bool ok = f.is_open();
    f.close();
    return ok;
}
