/*
 * Sends a ColourCommand to its imaging routine by the command's position inside its enum range.
 * The lookup tables must stay in the same order as the enumerators. Channel swaps run in every
 * mode; all other commands run only in modes 0 to 2 and 4.
 */
#include "app/core/commands.h"

#include "imaging/black_white.h"
#include "imaging/busy_scope.h"
#include "imaging/colour_operations.h"
#include "imaging/colour_reduction.h"
#include "imaging/dithering.h"

namespace tessivo {

namespace {

bool inGroup(ColourCommand command, ColourCommand first, ColourCommand last) {
    return command >= first && command <= last;
}

int offsetIn(ColourCommand command, ColourCommand first) {
    // Example: SwapBrg minus SwapRbg is 2, and adding 1 passes 3 to SwapChannels.
    return int(command) - int(first);
}

// Every command but the channel swaps works only in the modes of the
// backgrounds (0-2) and the framebuffer boot logo (4).
bool modeAllowsColourEditing(int mode) {
    // True for modes 0, 1, 2 and 4 only.
    return mode != 3 && mode <= 4;
}

using Routine = Bitmap (*)(const Bitmap&, Interaction&);

} // namespace

void RunColourCommand(Workspace& workspace, Interaction& ui, ColourCommand command) {
    Bitmap& picture = workspace.workBitmap;
    if (inGroup(command, ColourCommand::SwapRbg, ColourCommand::SwapGbr)) {
        // Swaps skip both the mode check and the empty-picture check.
        picture = SwapChannels(picture, offsetIn(command, ColourCommand::SwapRbg) + 1, ui);
        return;
    }
    if (!modeAllowsColourEditing(workspace.graphicMode))
        return;

    if (inGroup(command, ColourCommand::FloydSteinberg, ColourCommand::Stucki)) {
        static const Routine kFilters[] = {FloydSteinbergDither, BurkesDither, StuckiDither};
        // The filters hold no busy state themselves; an empty picture stays empty.
        BusyScope busy(ui);
        // Dithering runs before the empty-picture check below; an empty picture comes back empty.
        picture = kFilters[offsetIn(command, ColourCommand::FloydSteinberg)](picture, ui);
        return;
    }
    if (picture.empty())
        return;

    if (inGroup(command, ColourCommand::Reduce200, ColourCommand::Reduce100)) {
        static const int kTargets[] = {200, 175, 150, 125, 100};
        // Example: Reduce150 is offset 2 and targets 150 colours.
        picture = ReduceColours(picture, kTargets[offsetIn(command, ColourCommand::Reduce200)], ui);
        return;
    }
    static const Routine kOperations[] = {ToBlackWhite, ToGrey, ToSepia, ToNegative};
    // BlackWhite, Grey, Sepia and Negative are offsets 0 to 3, in enum order.
    picture = kOperations[offsetIn(command, ColourCommand::BlackWhite)](picture, ui);
}

} // namespace tessivo
