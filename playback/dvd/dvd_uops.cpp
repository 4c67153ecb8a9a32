/*
 * Packs the separate prohibition flags of a libdvdread user_ops_t into one integer whose bits line
 * up with the Uop constants of dvd_types.h.
 */
#include "playback/dvd/dvd_uops.h"

namespace dvd {

std::uint32_t ProhibitedUopMask(const user_ops_t& u) {
    // The position in this array is the bit number, so the entries must keep this order with no
    // gaps: stop stands at index 3 and yields 1u << 3, which is 8 and equals kUopStop. A flag
    // inserted in the middle would shift all later ones.
    const unsigned bits[] = {u.title_or_time_play,
                             u.chapter_search_or_play,
                             u.title_play,
                             u.stop,
                             u.go_up,
                             u.time_or_chapter_search,
                             u.prev_or_top_pg_search,
                             u.next_pg_search,
                             u.forward_scan,
                             u.backward_scan,
                             u.title_menu_call,
                             u.root_menu_call,
                             u.subpic_menu_call,
                             u.audio_menu_call,
                             u.angle_menu_call,
                             u.chapter_menu_call,
                             u.resume,
                             u.button_select_or_activate,
                             u.still_off,
                             u.pause_on,
                             u.audio_stream_change,
                             u.subpic_stream_change,
                             u.angle_change,
                             u.karaoke_audio_pres_mode_change,
                             u.video_pres_mode_change};
    std::uint32_t mask = 0;
    // With 25 entries the highest bit that can be set is 24; the bits above it stay 0.
    for (unsigned i = 0; i < sizeof bits / sizeof bits[0]; ++i)
        if (bits[i])
            mask |= 1u << i;
    return mask;
}

}  // namespace dvd
