#pragma once

namespace Halvek {

// The sound ids the game plays (group 0 of the library's sound groups).
struct LibSounds {
    static constexpr int SoundAddPartner = 0;
    static constexpr int SoundAttrAdd = 1;
    static constexpr int SoundClickClose = 2;
    static constexpr int SoundFightLose = 3;
    static constexpr int SoundFightWin = 4;
    static constexpr int ChildCurious_4 = 5;
    static constexpr int ChildThink_4 = 6;
    static constexpr int WomanSatisfy_7 = 7;
    static constexpr int WomanWeak_6 = 8;
    static constexpr int SoundTriggerEvent = 9;
    static constexpr int SoundMultiClick = 10;
    static constexpr int SoundContinueEvent = 11;
    static constexpr int SoundContinueEvent2 = 12;
    static constexpr int SoundClickNormal = 13;
    static constexpr int talk = 14;
    static constexpr int SoundDice = 15;
    static constexpr int SoundDice2 = 16;
    static constexpr int SoundSpellAtk = 17;
    static constexpr int Monster = 18;
    static constexpr int SoundGetLeaf = 19;
    static constexpr int SoundCharacterHurt = 20;
};

// The music ids (group 0 of the music groups): one track per weather type, and the fight theme.
struct LibMusics {
    static constexpr int MusicWeather0 = 0;
    static constexpr int MusicWeather1 = 1;
    static constexpr int MusicWeather2 = 2;
    static constexpr int MusicWeather3 = 3;
    static constexpr int MusicWeather4 = 4;
    static constexpr int MusicWeather5 = 5;
    static constexpr int MusicFightBGM = 6;
};

} // namespace Halvek
