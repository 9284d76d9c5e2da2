#pragma once

// The one mapping between the keys that the application's shortcuts name and Qt's modifiers.
//
// "Ctrl" is the Control key and "Cmd" the Command key. On macOS Qt reports Command as
// Qt::ControlModifier and Control as Qt::MetaModifier; elsewhere there is no Command key and the
// "Cmd" shortcuts bind to Control, as their key caps ("Ctrl") already say.

#include <QKeyEvent>
#include <Qt>

#include <optional>

namespace modificateurs {

#if defined(Q_OS_MACOS)
inline constexpr Qt::KeyboardModifier ctrl = Qt::MetaModifier;
inline constexpr Qt::KeyboardModifier cmd = Qt::ControlModifier;
#else
inline constexpr Qt::KeyboardModifier ctrl = Qt::ControlModifier;
inline constexpr Qt::KeyboardModifier cmd = Qt::ControlModifier;
#endif
inline constexpr Qt::KeyboardModifier alt = Qt::AltModifier;
inline constexpr Qt::KeyboardModifier maj = Qt::ShiftModifier;

// Every modifier a shortcut may look at; the keypad flag and the group switch are not among them.
inline constexpr Qt::KeyboardModifiers suivis
    = Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier;

// The modifiers of an event among those a shortcut may look at.
inline Qt::KeyboardModifiers de(const QKeyEvent &event)
{
    return event.modifiers() & suivis;
}

// The digit 1 to 9 printed on the physical key of the event, on the main row or the numeric pad,
// whatever the keyboard layout (on a French keyboard the main-row "1" key types "&").
std::optional<int> chiffrePhysique(const QKeyEvent &event);

} // namespace modificateurs
