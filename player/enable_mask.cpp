/*
 * Refines a preset of enabled controls in steps, each taking a mask by value and returning the
 * changed copy. RecomputeMask can set bits as well as clear them, while ApplyUserOperationsToMask
 * only clears. The user operations therefore have to come second, or the title and menu domains
 * would turn the root menu back on after the disc forbade it.
 */
#include "player/enable_mask.h"

#include "playback/control_unit/player_events.h"

EnableMask RecomputeMask(EnableMask mask, const MaskFacts& facts) {
    if (!facts.haveMixer)
        mask.low &= ~MASK_SOUND_CONTROLS;
    if (!facts.haveControlUnit)
        return mask;
    if (facts.videoRectEmpty || facts.mediaMode == MEDIA_NO_VIDEO || facts.fullScreen)
        mask.low &= ~MASK_VIEW;
    else
        mask.low |= MASK_VIEW;
    if (facts.ownSplitter)
        mask.low &= ~(MASK_FAST_FORWARD | MASK_SLOW_FORWARD);
    if (facts.mediaMode != MEDIA_DVD)
        return mask;
    // A DVD that is stopped, paused or scanning offers Play whatever its domain, so the domain is
    // looked at only during normal running.
    if (!facts.running || facts.scanning) {
        mask.low = (mask.low & ~MASK_PAUSE) | MASK_PLAY;
        return mask;
    }
    switch (facts.dvdDomain) {
        case DVD_DOMAIN_FIRST_PLAY:
            mask.low = (mask.low & ~MASK_PLAY) | MASK_PAUSE;
            break;
        case DVD_DOMAIN_TITLE:
            mask.low = (mask.low & ~MASK_PLAY) | MASK_PAUSE | MASK_DVD_ROOT_MENU;
            break;
        case DVD_DOMAIN_STOP:
            mask.low = (mask.low & ~MASK_PAUSE) | MASK_PLAY;
            break;
        case DVD_DOMAIN_VIDEO_MANAGER_MENU:
        case DVD_DOMAIN_TITLE_SET_MENU:
            mask.low = (mask.low & ~MASK_PLAY) | MASK_PAUSE | MASK_DVD_ROOT_MENU | MASK_DVD_RESUME;
            break;
        default:
            break;
    }
    return mask;
}

EnableMask ApplyUserOperationsToMask(EnableMask mask, uint32_t uops) {
    struct Rule {
        uint32_t flag;
        uint32_t cleared;
    };
    static constexpr Rule kRules[] = {
        {0x10000, MASK_DVD_RESUME},
        {0x00800, MASK_DVD_ROOT_MENU},
        {0x00100, MASK_FAST_FORWARD},
        {0x00200, MASK_REWIND},
        {0x00002, MASK_PREVIOUS | MASK_NEXT},
        {0x00020, MASK_PREVIOUS | MASK_NEXT | MASK_POSITION_SLIDER},
        {0x00001, MASK_POSITION_SLIDER},
        {0x100000, MASK_AUDIO_TRACK},
        {0x200000, MASK_SUBTITLE_TRACK},
    };
    // Rules overlap and add up. With uops 0x20, ENABLE_DVD_TITLE's low word 0xF7FFDF1F loses
    // 0x10300 and becomes 0xF7FEDC1F.
    for (const Rule& rule : kRules)
        if (uops & rule.flag)
            mask.low &= ~rule.cleared;
    return mask;
}

bool IsEnabledInMask(const EnableMask& mask, uint32_t low, uint32_t high) {
    return (mask.high & high) != 0 || (mask.low & low) != 0;
}
