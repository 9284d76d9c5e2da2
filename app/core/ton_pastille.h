#pragma once

// The tones of a pill (core/widgets/pastille.h), which the rules of the screens choose.
enum class TonPastille { primaire, succes, attention, erreur, info, neutre, contour };
