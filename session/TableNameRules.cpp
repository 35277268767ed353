/*
 * Name tidying rules applied one rewrite at a time. settledName repeats nextNameRewrite until the
 * text no longer changes, for example " _my table" becomes "_my table", then "my table", then
 * "my_table". The loop ends because only the last rule can leave text unchanged, and that rule
 * never leaves a leading space.
 */
#include "session/TableNameRules.h"

QString nextNameRewrite(const QString &text, NameCase letters)
{
    if (text.startsWith(QLatin1Char(' ')))
        return text.trimmed();
    if (text.startsWith(QLatin1Char('_')))
        return text.mid(1);
    QString settled = letters == NameCase::Upper ? upperCaseAscii(text) : text;
    return settled.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString settledName(const QString &text, NameCase letters)
{
    QString current = text;
    for (;;) {
        const QString next = nextNameRewrite(current, letters);
        if (next == current)
            return current;
        current = next;
    }
}

QString upperCaseAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString tidyName(const QString &text)
{
    // trimmed() removes tabs and line breaks at either end, but only inner spaces become "_".
    return text.trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
}

std::optional<int> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    int start = 0;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
        start = 1;
    if (start >= t.size())
        return std::nullopt;
    // Every character after the sign must be 0 to 9, so "+", "1 2" and "" give none.
    for (int i = start; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    // toInt refuses a value that does not fit, such as "2147483648".
    if (!ok)
        return std::nullopt;
    return value;
}
