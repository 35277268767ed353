// The one set of typing rules every name edit applies, with and without
// upper-casing, one rewrite at a time and once settled.
#include "session/TableNameRules.h"

#include <QtTest>

// Registers NameCase with Qt's meta-type system, which QTest::addColumn<NameCase> and QFETCH need
// to carry it as a data column.
Q_DECLARE_METATYPE(NameCase)

class NameRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs typed text and a letter case with the name it settles to. The rows fix the
    // order of the rules: leading blanks and underscores are stripped before inner blanks become
    // underscores. For example, "_ _a b" first loses its leading "_", then the blank, then the
    // next "_", leaving "a b", which becomes "a_b".
    void typedNamesSettle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<NameCase>("letters");
        QTest::addColumn<QString>("settled");
        const NameCase asTyped = NameCase::AsTyped;
        const NameCase upper = NameCase::Upper;
        QTest::newRow("inner space") << "my table" << asTyped << "my_table";
        QTest::newRow("leading underscore") << "_x" << asTyped << "x";
        QTest::newRow("leading underscores one by one") << "___x" << asTyped << "x";
        QTest::newRow("leading space trimmed") << " abc " << asTyped << "abc";
        QTest::newRow("space after underscore") << "_ _a b" << asTyped << "a_b";
        QTest::newRow("only blanks") << "   " << asTyped << "";
        QTest::newRow("one space cleared") << " " << asTyped << "";
        QTest::newRow("case kept") << "MixedCase" << asTyped << "MixedCase";
        QTest::newRow("letters keep their case") << "My Fk" << asTyped << "My_Fk";
        // Compare this row with "leading space trimmed": a trailing blank on its own is not
        // trimmed but becomes an underscore, so trimming only happens when the text starts with a
        // blank.
        QTest::newRow("trailing space kept as underscore") << "ab " << asTyped << "ab_";
        QTest::newRow("trimmed, then inner space") << "  a b  " << asTyped << "a_b";
        QTest::newRow("underscore then space then name") << "_ x" << asTyped << "x";
        QTest::newRow("empty stays empty") << "" << asTyped << "";
        // Raising to upper case and turning the blank into an underscore happen in the same pass,
        // as row 66 confirms.
        QTest::newRow("upper: lower case and a space") << "pk t" << upper << "PK_T";
        QTest::newRow("upper: leading underscores") << "__x" << upper << "X";
        QTest::newRow("upper: leading blanks") << "  x" << upper << "X";
        QTest::newRow("upper: blank then underscore") << " _a b" << upper << "A_B";
        QTest::newRow("upper: a leading blank trims both ends") << " a " << upper << "A";
        QTest::newRow("upper: inner underscore kept") << "a_b" << upper << "A_B";
        // Each inner blank becomes its own underscore, so runs of blanks are not collapsed.
        QTest::newRow("upper: two spaces inside") << "a  b" << upper << "A__B";
        // Only a to z are raised, so ß and é are left as typed, while the blank between them still
        // becomes an underscore.
        QTest::newRow("upper: only a to z change case") << "straße é" << upper << "STRAßE_é";
        QTest::newRow("upper: blank only") << " " << upper << "";
        QTest::newRow("upper: digits and signs") << "ix$1" << upper << "IX$1";
    }
    // settledName must reach the final form in a single call, whereas the test below checks one
    // rewrite at a time.
    void typedNamesSettle()
    {
        QFETCH(QString, typed);
        QFETCH(NameCase, letters);
        QFETCH(QString, settled);
        QCOMPARE(settledName(typed, letters), settled);
    }

    // A trim or an underscore removal is a rewrite of its own: the final form
    // is only reached when the edit's handler runs again for the new text.
    void oneRewriteAtATime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<NameCase>("letters");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("settled");
        // The leading blank is handled first; the trim leaves the underscore for a later rewrite
        // to remove.
        QTest::newRow("blank then underscore: trim only") << " _x" << NameCase::AsTyped << "_x" << false;
        QTest::newRow("underscore then blank: one removed") << "_ x" << NameCase::AsTyped << " x" << false;
        QTest::newRow("settled name unchanged") << "x" << NameCase::AsTyped << "x" << true;
        QTest::newRow("leading blank: trim only") << " pk t" << NameCase::Upper << "pk t" << false;
        // Only one leading underscore is removed per rewrite, so "__pk" needs two passes before it
        // is upper-cased.
        QTest::newRow("leading underscore: one removed") << "__pk" << NameCase::Upper << "_pk" << false;
        QTest::newRow("upper case and underscores") << "pk t" << NameCase::Upper << "PK_T" << true;
        // Empty text is already its own final form.
        QTest::newRow("empty") << "" << NameCase::Upper << "" << true;
    }
    void oneRewriteAtATime()
    {
        QFETCH(QString, text);
        QFETCH(NameCase, letters);
        QFETCH(QString, next);
        QFETCH(bool, settled);
        // This is the single rewrite under test; its result is then rewritten once more to see
        // whether anything still changes.
        const QString rewritten = nextNameRewrite(text, letters);
        QCOMPARE(rewritten, next);
        // Settled: the rewrite gave the final form, which a further rewrite leaves alone.
        QCOMPARE(nextNameRewrite(rewritten, letters) == rewritten, settled);
    }
};

QTEST_GUILESS_MAIN(NameRulesTest)
#include "tst_namerules.moc"
