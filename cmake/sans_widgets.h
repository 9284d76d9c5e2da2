#pragma once

// Forced into the units of the layers that know nothing of widgets (the data code, the toolkit's
// engine-free parts): their include path has no QtWidgets folder, and this stops the spelling
// <QtWidgets/...> too, at the first widget class it declares.
#define QTWIDGETSGLOBAL_H
#define Q_WIDGETS_EXPORT                                                                                     \
    _Pragma("GCC error \"Qt Widgets in a layer built without them: move the code up or the include out\"")
