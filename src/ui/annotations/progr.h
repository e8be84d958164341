#pragma once
// TProgr: the small window with one progress bar that long changes of a text (search marks) and
// the index search over several sections show. It stays on top, centred on the screen.
#include "core/common/message_sink.h"

#include "ui/controls/share_types.h"

#include <QProgressBar>

#include <string>

namespace ui {

class TAttachedWindows;

class TProgr : public TMSForm, public core::TProgressSink {
    Q_OBJECT
public:
    // Made hidden; it joins the attached windows (may be null in tests).
    TProgr(QWidget *parent, TAttachedWindows *attached);
    ~TProgr() override;

    QProgressBar *ProgressBar() const { return m_bar; }

    void SetMaximum(int maximum) override;
    void SetPosition(int position) override;
    // Showing puts the window in the middle of the screen and its caption back to its own, unless a
    // caption was set since it was last hidden.
    void SetVisible(bool visible) override;
    void SetCaption(const std::string &caption) override;

private:
    QProgressBar *m_bar = nullptr;
    bool m_captionSet = false;
};

} // namespace ui
