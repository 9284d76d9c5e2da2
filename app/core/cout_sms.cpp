#include "core/cout_sms.h"

#include <bitset>

namespace {

// The basic table of the GSM 03.38 default alphabet, every position but the escape; position 0x09 is
// the capital C with cedilla.
constexpr char16_t kBase[] = u"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
                             u"¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà";
static_assert(sizeof(kBase) / sizeof(char16_t) == 127 + 1);

// The extension table: each character is sent as the escape and one septet.
constexpr char16_t kExtension[] = u"^{}\\[~]|€\f";
static_assert(sizeof(kExtension) / sizeof(char16_t) == 10 + 1);

// Every character of the basic table lies below U+0400.
const std::bitset<0x400> &tableDeBase()
{
    static const std::bitset<0x400> table = [] {
        std::bitset<0x400> t;
        for (char16_t c : kBase)
            if (c != 0)
                t.set(c);
        return t;
    }();
    return table;
}

bool dansExtension(char16_t c)
{
    for (char16_t e : kExtension)
        if (e != 0 && e == c)
            return true;
    return false;
}

int divisionArrondieAuDessus(int n, int d)
{
    return (n + d - 1) / d;
}

} // namespace

CoutSms coutSms(const QString &texte)
{
    const std::bitset<0x400> &base = tableDeBase();
    int septets = 0;
    // A surrogate, paired or lone, is never in either table: one ends the walk as UCS-2.
    for (QChar q : texte) {
        const char16_t c = q.unicode();
        if (c < base.size() && base.test(c)) {
            septets += 1;
        } else if (dansExtension(c)) {
            septets += 2;
        } else {
            const int n = int(texte.size());
            return {n, n <= 70 ? 1 : divisionArrondieAuDessus(n, 67), true};
        }
    }
    if (septets == 0)
        return {0, 0, false};
    return {septets, septets <= 160 ? 1 : divisionArrondieAuDessus(septets, 153), false};
}
