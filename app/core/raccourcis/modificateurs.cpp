#include "core/raccourcis/modificateurs.h"

#include <array>

namespace modificateurs {

namespace {

// Hardware codes of the keys 1 to 9, main row then numeric pad, as the platform reports them.
#if defined(Q_OS_MACOS)
// Virtual key codes (kVK_ANSI_1 ... and kVK_ANSI_Keypad1 ...), in nativeVirtualKey().
constexpr std::array<quint32, 9> kRangee = {0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
constexpr std::array<quint32, 9> kPave = {0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C};
quint32 code(const QKeyEvent &event)
{
    return event.nativeVirtualKey();
}
#elif defined(Q_OS_WIN)
// Set-1 scan codes, in nativeScanCode().
constexpr std::array<quint32, 9> kRangee = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
constexpr std::array<quint32, 9> kPave = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
quint32 code(const QKeyEvent &event)
{
    return event.nativeScanCode();
}
#else
// XKB key codes (evdev codes plus 8), in nativeScanCode(), on X11 and Wayland alike.
constexpr std::array<quint32, 9> kRangee = {10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr std::array<quint32, 9> kPave = {87, 88, 89, 83, 84, 85, 79, 80, 81};
quint32 code(const QKeyEvent &event)
{
    return event.nativeScanCode();
}
#endif

} // namespace

std::optional<int> chiffrePhysique(const QKeyEvent &event)
{
    const quint32 c = code(event);
    if (c == 0)
        return std::nullopt;
    for (int i = 0; i < 9; ++i) {
        if (kRangee[size_t(i)] == c || kPave[size_t(i)] == c)
            return i + 1;
    }
    return std::nullopt;
}

} // namespace modificateurs
