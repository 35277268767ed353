#pragma once

#include "session/ui/SessionScreen.h"

class QPushButton;
class TMemo;

// One value of the SQL console's grid, whole and read-only, however long:
// the grid draws at most a few thousand characters of a cell. "Copy" puts
// all of it on the clipboard. The console shows a statement's plan in it too.
class TFrmCellValue : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmCellValue(AppContext &context, QWidget *parent = nullptr);

    // What the screen shows when it is next shown.
    void setValue(const QString &field, qint64 record, const QString &value);
    // Any other text, under its own title.
    void showText(const QString &title, const QString &text);

    void CmdCopyClick();

protected:
    void FormResize() override;

private:
    QPushButton *CmdCopy;
    TMemo *MmoValue;
    QString m_value;
};
