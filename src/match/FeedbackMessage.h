#pragma once
#include "base/Enum.h"

/// What a banner or a line of points congratulates the player on. The numbers travel in remote calls.
enum class FeedbackMessage {
    None = 0,
    Kill_FirstBlood = 1,
    Kill_Headshot = 2,
    Kill_Double = 3,
    Kill_Triple = 4,
    Kill_Quadra = 5,
    Kill_Multi = 6,
    Kill_Ultimate = 7,
    Kill_Assist = 8,
    Kill_Enemy = 9,
    Kill_Revenge = 10,
    CON_Contest = 11,
    CON_Conquest = 12,
    CTF_Captured = 13,
    CTF_Dropped = 14,
    CTF_Stolen = 15,
    CTF_Recovered = 16,
};
ENUM_NAMES(FeedbackMessage, None, Kill_FirstBlood, Kill_Headshot, Kill_Double, Kill_Triple, Kill_Quadra, Kill_Multi,
           Kill_Ultimate, Kill_Assist, Kill_Enemy, Kill_Revenge, CON_Contest, CON_Conquest, CTF_Captured, CTF_Dropped,
           CTF_Stolen, CTF_Recovered)

/// How loudly a banner comes in.
enum class FeedbackAnimation { Revenge = 0, Level_1 = 1, Level_2 = 2, Level_3 = 3 };
ENUM_NAMES(FeedbackAnimation, Revenge, Level_1, Level_2, Level_3)
