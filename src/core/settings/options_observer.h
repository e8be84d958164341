#pragma once
// Changes of the general options reach the windows that show them: whoever changes the options
// (the options dialog, the text windows' colour and size controls) tells the list, and the text
// windows redraw themselves.
#include "core/common/observer.h"
#include "core/settings/general_options.h"

namespace core {

// Which options changed.
enum class TOptionsPart {
    TextView, // DefFontColor, DefBackGround, DefFontSize: the look of the texts
    Start,    // StartLastWin, SaveHistory: read where they are used, nothing to redraw
};

class TOptionsObserver {
public:
    virtual ~TOptionsObserver() = default;
    virtual void OptionsChanged(const TGeneralOptions &options, TOptionsPart part) = 0;
};

using TOptionsObservers = TObservers<TOptionsObserver>;

} // namespace core
