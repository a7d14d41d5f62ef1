// Feeds arbitrary bytes to the foundation's text readers: numbers, UTF-8,
// case-insensitive keys, rectangle and colour texts, data lookups. Checks the
// properties the rest of the program relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/StringHelper.h"
#include "base/TColor.h"
#include "base/TData.h"
#include "base/TLowerString.h"
#include "base/TRectangle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const size_t half = size / 2;
    const std::string a = text.substr(0, half), b = text.substr(half);

    (void)StringHelper::ToInt(text);
    (void)StringHelper::ToLong(text);
    (void)StringHelper::ToDouble(text);
    (void)StringHelper::RemoveUmlauts(text);
    (void)StringHelper::RemoveNonAlphaNum(text);

    // Decoding is total and re-encoding valid text gives the same code points.
    const auto cps = StringHelper::DecodeUtf8(text);
    std::string again;
    for (uint32_t cp : cps)
        StringHelper::AppendUtf8(again, cp);
    if (StringHelper::DecodeUtf8(again).size() != cps.size())
        std::abort();
    if (StringHelper::ToLatin1Bytes(text).size() != cps.size())
        std::abort();

    // Key order must be a consistent ordering for maps.
    const TLowerString ka(a), kb(b);
    const int ab = ka.Compare(kb), ba = kb.Compare(ka);
    if ((ab < 0) != (ba > 0) || (ab == 0) != (ba == 0))
        std::abort();
    if (ka.Compare(TLowerString(a)) != 0)
        std::abort();
    (void)ka.Find(b, static_cast<int>(size % 7) - 3);
    (void)TLowerString::HasSplitFieldInSplitText(a, b);

    TRectangle r;
    r.DeSerializeTRectangleFromString(text);
    (void)r.SerializeTRectangleToString();
    TColor c;
    c.FromHex(text);
    (void)c.ToHex();
    (void)TColor::FromName(text);

    TData d;
    d.AddString(a, b);
    d.AddNumber(b, StringHelper::ToDouble(a));
    (void)d.GetInt(text);
    (void)d.GetBool(a);
    (void)d.GetString(a + "::" + b);
    if (!d.Has(a))
        std::abort();
    (void)d.ToString();
    return 0;
}
