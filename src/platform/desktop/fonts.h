// The faces the game draws with: Noto Sans, and DejaVu Sans for the few signs Noto Sans lacks.
#pragma once

namespace rq {

// Makes fontconfig's configuration of this process hold only those families. Looking for a
// face, pango has fontconfig sort every font it knows by fitness; on a desktop with hundreds of
// fonts that sorting is a fifth of the time to the first frame. Call before anything draws text.
// Where the two families are not installed the configuration stays as it was; false then.
bool use_game_fonts();

}  // namespace rq
