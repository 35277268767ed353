/*
 * Decides how the console's text will be run, or why it will not. planRun reads the text as a
 * script: a lone plain statement only has its refusal checked, while several statements, or one
 * isql setting or SET TERM, are checked one by one. isql settings are used up here: AUTODDL sets
 * whether DDL commits at once. Every other statement becomes a Step whose kind comes from its
 * transaction command, or from whether it runs as a query. The first problem refuses the whole
 * plan with its line, so nothing runs; statementForPlan and stepName serve the plan viewer and the
 * outcome texts.
 */
#include "browse/ConsoleScript.h"

#include "browse/ConsoleStatement.h"
#include "session/SqlLexer.h"

#include <QRegularExpression>

namespace console {

namespace {

QRegularExpression pattern(const char *text)
{
    return QRegularExpression(QString::fromLatin1(text), QRegularExpression::CaseInsensitiveOption);
}

bool hasParameter(const QString &statement)
{
    SqlLexer lexer(statement);
    SqlLexer::Piece piece;
    // Only pieces the lexer marks as Code are searched, so a ? in any other region does not count
    // as a parameter.
    while (lexer.next(piece)) {
        if (piece.region == SqlLexer::Region::Code
            && QStringView(statement).mid(piece.begin, piece.end - piece.begin).contains(u'?'))
            return true;
    }
    return false;
}

// isql's own settings, which only change what isql does: SET TERM is read
// with the script, AUTODDL changes how DDL commits, NAMES and the dialect are
// the console's own already (UTF8, dialect 3).
enum class Setting { None, AutoDdlOn, AutoDdlOff, AutoDdlToggle, Kept, OtherDialect };

Setting settingOf(const QString &statement)
{
    // AUTO and AUTODDL are both taken, ON and OFF optional: "SET AUTO OFF" gives AutoDdlOff, a
    // bare "SET AUTODDL" the toggle.
    static const QRegularExpression autoDdl = pattern("^SET\\s+AUTO(?:DDL)?(?:\\s+(ON|OFF))?$");
    static const QRegularExpression names = pattern("^SET\\s+NAMES(?:\\s+\\S+)?$");
    static const QRegularExpression dialect = pattern("^SET\\s+SQL\\s+DIALECT\\s+(\\d+)$");
    QRegularExpressionMatch match = autoDdl.match(statement);
    if (match.hasMatch()) {
        if (match.captured(1).isEmpty())
            return Setting::AutoDdlToggle;
        return match.captured(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0 ? Setting::AutoDdlOn
                                                                                          : Setting::AutoDdlOff;
    }
    if (names.match(statement).hasMatch())
        return Setting::Kept;
    match = dialect.match(statement);
    if (match.hasMatch())
        return match.captured(1) == QLatin1String("3") ? Setting::Kept : Setting::OtherDialect;
    return Setting::None;
}

}

QString refusalOf(const QString &statement)
{
    static const QRegularExpression database = pattern("^(CREATE|DROP)\\s+(DATABASE|SCHEMA)\\b");
    static const QRegularExpression connect = pattern("^CONNECT\\b");
    static const QRegularExpression command =
        pattern("^(SHOW|INPUT|OUTPUT|QUIT|EXIT|EDIT|HELP|SHELL|BLOBDUMP|BLOBVIEW)\\b");
    static const QRegularExpression setting = pattern(
        "^SET\\s+(BAIL|BLOB|BLOBDISPLAY|COUNT|ECHO|EXPLAIN|HEADING|LIST|PLAN|PLANONLY|ROWCOUNT|MAXROWS|STATS|"
        "WARNINGS|WNG|WIDTH|KEEP_TRAN_PARAMS|EXEC_PATH_DISPLAY|PER_TABLE_STATS|TIME(?=\\s*$|\\s+(ON|OFF)\\s*$))\\b");
    QRegularExpressionMatch match = database.match(statement);
    if (match.hasMatch()) {
        if (match.captured(1).compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("CREATE DATABASE does not run on an open connection: "
                                  "use \"Create Firebird Database\" in the main menu.");
        return QStringLiteral("DROP DATABASE does not run in the console.");
    }
    if (connect.match(statement).hasMatch())
        return QStringLiteral("CONNECT is a command of isql: open another database with \"Open Connection\".");
    match = command.match(statement);
    if (!match.hasMatch())
        match = setting.match(statement);
    if (match.hasMatch())
        return QStringLiteral("%1 is a command of isql, not a statement the server runs.")
            .arg(match.captured(0).simplified().toUpper());
    if (settingOf(statement) == Setting::OtherDialect)
        return QStringLiteral("The console speaks SQL dialect 3 only.");
    if (hasParameter(statement))
        return QStringLiteral("The statement has a parameter (?), and the console has no values to give it: "
                              "write the values into the statement.");
    // An empty string means the statement may run.
    return QString();
}

RunPlan planRun(const QString &trimmedText)
{
    RunPlan plan;
    const Script script = readScript(trimmedText);
    const auto &statements = script.statements;
    if (statements.empty())
        return plan; // nothing but comments: the server says what it makes of them
    // One statement that is neither SET TERM nor an isql setting runs as it stands, terminator or
    // not. A lone SET AUTODDL still goes the script's way, where it is used up and leaves no
    // steps.
    if (statements.size() == 1 && !statements.front().setTerm && settingOf(statements.front().text) == Setting::None) {
        plan.refusal = refusalOf(statements.front().text);
        return plan;
    }

    plan.script = true;
    // AUTODDL is on until the script turns it off.
    bool autoDdl = true;
    for (const ScriptStatement &statement : statements) {
        const QString at = QStringLiteral("Line %1: ").arg(statement.line);
        // Any statement without its terminator, the last one too, refuses the whole script.
        if (!statement.terminated) {
            plan.refusal = at + QStringLiteral("the statement has no terminator (%1) at its end, so nothing was run.")
                                    .arg(script.terminator);
            return plan;
        }
        // SET TERM becomes no step; only a missing new terminator is refused.
        if (statement.setTerm) {
            static const QRegularExpression named = pattern("^SET\\s+TERM\\s+\\S");
            if (!named.match(statement.text).hasMatch()) {
                plan.refusal = at + QStringLiteral("SET TERM needs the new terminator.");
                return plan;
            }
            continue;
        }
        const QString refusal = refusalOf(statement.text);
        if (!refusal.isEmpty()) {
            plan.refusal = at + refusal;
            return plan;
        }
        // Settings change autoDdl and become no step. OtherDialect never gets here, since
        // refusalOf has refused it.
        switch (settingOf(statement.text)) {
        case Setting::AutoDdlOn:
            autoDdl = true;
            continue;
        case Setting::AutoDdlOff:
            autoDdl = false;
            continue;
        case Setting::AutoDdlToggle:
            autoDdl = !autoDdl;
            continue;
        case Setting::Kept:
            continue;
        case Setting::None:
        case Setting::OtherDialect:
            break;
        }
        StatementRun::Step step;
        step.sql = statement.text;
        step.line = statement.line;
        switch (transactionCommand(statement.text)) {
        case TransactionCommand::Start:
            step.kind = StatementRun::Kind::StartTransaction;
            break;
        case TransactionCommand::Commit:
            step.kind = StatementRun::Kind::Commit;
            break;
        case TransactionCommand::CommitRetain:
            step.kind = StatementRun::Kind::CommitRetain;
            break;
        case TransactionCommand::Rollback:
            step.kind = StatementRun::Kind::Rollback;
            break;
        case TransactionCommand::RollbackRetain:
            step.kind = StatementRun::Kind::RollbackRetain;
            break;
        case TransactionCommand::None:
            step.kind = runsAsQuery(statement.text) ? StatementRun::Kind::Query : StatementRun::Kind::Command;
            // Only a Command commits at once, and only while AUTODDL is on.
            step.ddlAtOnce = autoDdl && step.kind == StatementRun::Kind::Command;
            break;
        }
        plan.steps.push_back(step);
    }
    // Only the last query shows its rows: in "SELECT; INSERT; SELECT" the third.
    for (auto step = plan.steps.rbegin(); step != plan.steps.rend(); ++step) {
        if (step->kind == StatementRun::Kind::Query) {
            step->showRows = true;
            break;
        }
    }
    return plan;
}

QString statementForPlan(const QString &text, qsizetype caret)
{
    const Script script = readScript(text);
    int at = statementAt(script, caret);
    // SET TERM has no plan: the statement it stands before has.
    while (at >= 0 && at + 1 < int(script.statements.size()) && script.statements[size_t(at)].setTerm)
        ++at;
    return at < 0 ? QString() : script.statements[size_t(at)].text;
}

QString stepName(const std::vector<StatementRun::Step> &steps, int step)
{
    if (step < 0 || step >= int(steps.size()))
        return QString();
    return QStringLiteral("statement %1 of %2 (line %3)").arg(step + 1).arg(steps.size()).arg(steps[size_t(step)].line);
}

}
