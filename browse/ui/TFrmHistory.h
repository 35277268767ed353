#pragma once

#include "session/ui/SessionScreen.h"

class QPushButton;
class StatementHistory;
class TListBox;

// "Statement history": the statements the console ran, newest first, one
// line each (when it ran, then its text with its line ends shown as " ⏎ ").
// "Use Statement", a double click or Enter puts the picked one into the
// console's statement box, without running it, and closes the list.
class TFrmHistory : public SessionScreen {
    Q_OBJECT
public:
    TFrmHistory(AppContext &context, const StatementHistory &history, QWidget *parent = nullptr);

    // The statement picked when the screen closed; empty when none was.
    QString picked() const { return m_picked; }

    void CmdUseClick();

protected:
    void FormShow() override;
    void FormResize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const StatementHistory &m_history;
    TListBox *LstHistory;
    QPushButton *CmdUse;
    QString m_picked;
};
