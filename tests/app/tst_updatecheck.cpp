// The update check's pieces: the version split and compare, the version's
// place in the document, and the bounded fetch against a loopback server.
#include "app/UpdateCheck.h"
#include "app/UpdateSettings.h"
#include "kit/AppVersion.h"
#include "kit/DocumentFetch.h"
#include "kit/IniFile.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

// Each slot ending in _data fills the rows that QtTest feeds, one run per row, to the slot of the
// same name without that suffix.
class UpdateCheckTest : public QObject {
    Q_OBJECT

private slots:
    void splitsIntoFourParts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("four parts") << "1.2.3.4" << QStringList{"1", "2", "3", "4"};
        // The split yields exactly four slots and uses at most three dots, so everything after the
        // third dot stays in the fourth slot. For example, "1.2.3.4.5" gives "4.5".
        QTest::newRow("fifth part stays with the fourth") << "1.2.3.4.5" << QStringList{"1", "2", "3", "4.5"};
        // With fewer dots, the text before the first dot goes to the first slot and the rest goes
        // to the fourth. The middle slots stay empty: "1.2" gives {"1", "", "", "2"}.
        QTest::newRow("two parts: the rest is the fourth") << "1.2" << QStringList{"1", "", "", "2"};
        QTest::newRow("no dot at all") << "7" << QStringList{"", "", "", "7"};
        QTest::newRow("empty text") << "" << QStringList{"", "", "", ""};
        QTest::newRow("empty parts between dots") << "1..3.4" << QStringList{"1", "", "3", "4"};
    }
    void splitsIntoFourParts()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, parts);
        // The whole list is compared, so both the number of slots and their order must match.
        QCOMPARE(SplitVersion(version), parts);
    }

    void comparesWithOurVersion_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("newer");
        QTest::newRow("fourth part higher") << "1.0.0.1" << true;
        QTest::newRow("third part higher") << "1.0.1.0" << true;
        QTest::newRow("second part higher") << "1.1.0.0" << true;
        QTest::newRow("first part higher") << "2.0.0.0" << true;
        QTest::newRow("equal") << "1.0.0.0" << false;
        QTest::newRow("first part lower") << "0.9.0.0" << false;
        QTest::newRow("first part decides over higher later parts") << "0.9.9.9" << false;
        // Parts are compared as integers, so a two-digit part is not judged by its first
        // character.
        QTest::newRow("numbers, not text: 10 above 9") << "1.0.0.10" << true;
        // Comparison stops at the first part that differs. Here 0 is below our 1, so "x", "y" and
        // "z" are never converted and raise no error.
        QTest::newRow("parts after the decision are not converted") << "0.x.y.z" << false;
        // "2.5" splits into {"2", "", "", "5"}. The first part, 2, beats our 1, so the empty
        // second part is never reached.
        QTest::newRow("a higher first part decides before empty parts") << "2.5" << true;
    }
    void comparesWithOurVersion()
    {
        QFETCH(QString, remote);
        QFETCH(bool, newer);
        // Every row assumes our version is 1.0.0.0. If AppVersion changes, this check fails first,
        // which points at the row table rather than at IsNewerVersion.
        QCOMPARE(AppVersion, QString("1.0.0.0"));
        QCOMPARE(IsNewerVersion(remote), newer);
    }

    void aPartThatIsNoNumberIsAConversionError_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("part");
        // "1.2" splits into {"1", "", "", "2"}. The first part equals ours, so the empty second
        // part is converted next and fails.
        QTest::newRow("two parts: empty second part") << "1.2" << "\"\"";
        QTest::newRow("letters in the last part") << "1.0.0.x" << "\"x\"";
        // The first three parts match ours, so the fourth, "0.1", is converted and is no integer.
        QTest::newRow("fifth part kept in the fourth") << "1.0.0.0.1" << "\"0.1\"";
        QTest::newRow("empty version") << "" << "\"\"";
    }
    void aPartThatIsNoNumberIsAConversionError()
    {
        QFETCH(QString, remote);
        QFETCH(QString, part);
        try {
            IsNewerVersion(remote);
            QFAIL("no conversion error");
        } catch (const UpdateError &error) {
            // The message opens with the offending part in double quotes, which is how an empty
            // part still shows as "".
            QVERIFY2(error.text().startsWith(part + " in the version"), qPrintable(error.text()));
            QVERIFY(error.text().contains("not a valid integer value"));
        }
    }

    void findsTheVersionByPosition_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("version");
        QTest::newRow("root and child") << QByteArray("<a><b>1.0.0.1</b></a>") << "1.0.0.1";
        // Whitespace text between elements is skipped, so the third node is still the version's
        // text.
        QTest::newRow("whitespace between elements is no node")
            << QByteArray("\n<update>\n  <version>2.0.0.0</version>\n  <other>x</other>\n</update>\n") << "2.0.0.0";
        QTest::newRow("names are not looked at") << QByteArray("<x><notes>1.1.0.0</notes><version>9.9.9.9</version></x>")
                                                 << "1.1.0.0";
        // The third node is the element c. Its whole text, including the text inside i, is
        // returned, while the sibling d is left out.
        QTest::newRow("a third node with markup gives all its text")
            << QByteArray("<a><b><c><i>3</i>.0.0.0</c><d>.1</d></b></a>") << "3.0.0.0";
    }
    void findsTheVersionByPosition()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, version);
        QCOMPARE(DocumentVersion(document), version);
    }

    void aDocumentWithoutAVersionInPlaceIsAnError_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        // A declaration or a comment counts as a node and shifts the positions, so the third node
        // no longer holds the version.
        QTest::newRow("xml declaration first")
            << QByteArray("<?xml version=\"1.0\"?>\n<a><b>1.0.0.1</b></a>") << "has no version where it belongs";
        QTest::newRow("comment first") << QByteArray("<!-- v --><a><b>1.0.0.1</b></a>") << "has no version where it belongs";
        // Both documents end before a third node exists.
        QTest::newRow("root without children") << QByteArray("<a/>") << "has no version where it belongs";
        QTest::newRow("child without text") << QByteArray("<a><b/></a>") << "has no version where it belongs";
        QTest::newRow("not well-formed") << QByteArray("<a><b>1.0.0.1</a>") << "is not well-formed";
        QTest::newRow("empty document") << QByteArray() << "is not well-formed";
        // The p element is never closed, so the parser rejects the page before any position is
        // looked at.
        QTest::newRow("an html error page") << QByteArray("<html><body><p>Oops</body></html>") << "is not well-formed";
    }
    void aDocumentWithoutAVersionInPlaceIsAnError()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        try {
            DocumentVersion(document);
            QFAIL("no error");
        } catch (const UpdateError &error) {
            QVERIFY2(error.text().contains(message), qPrintable(error.text()));
        }
    }

    void theSettingsFileMayNameTheDocument_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("url");
        // The built-in address is used whenever no usable URL key exists in the UPDATE section: no
        // file, no key, an empty value, or the key in another section.
        QTest::newRow("no file") << QByteArray() << UpdateCheck::DocumentUrl;
        QTest::newRow("no URL key") << QByteArray("[UPDATE]\r\nCheckUpdate=1\r\n") << UpdateCheck::DocumentUrl;
        QTest::newRow("empty URL") << QByteArray("[UPDATE]\r\nURL=\r\n") << UpdateCheck::DocumentUrl;
        // Section and key are matched in lower case and with spaces around the equals sign, and
        // the value comes back without the leading space.
        QTest::newRow("URL given") << QByteArray("[update]\r\nurl = http://mirror.test/K.xml\r\n")
                                   << "http://mirror.test/K.xml";
        QTest::newRow("URL in another section") << QByteArray("[OTHER]\r\nURL=http://x.test/\r\n")
                                                << UpdateCheck::DocumentUrl;
    }
    void theSettingsFileMayNameTheDocument()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, url);
        QTemporaryDir dir;
        const QString path = dir.filePath("Kelvane.ini");
        // An empty row writes no file at all, so "no file" tests a missing file rather than an
        // empty one.
        if (!settings.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        QCOMPARE(UpdateSettings::documentUrl(IniFile(path)), url);
    }

    void fetchesTheDocument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/Kelvane.xml";
        QTest::newRow("after a redirect") << "/old/Kelvane.xml";
    }
    void fetchesTheDocument()
    {
        QFETCH(QString, path);
        LoopbackHttpServer server;
        server.answer("/Kelvane.xml", "<a><b>1.0.0.1</b></a>");
        // The old path answers 302 with a Location pointing at the plain path. The fetch must
        // follow it to return the document.
        server.answer("/old/Kelvane.xml", {302, {}, "Location: " + server.url("/Kelvane.xml").toLatin1() + "\r\n", false});
        QCOMPARE(DocumentFetch::fetch(server.url(path)), QByteArray("<a><b>1.0.0.1</b></a>"));
    }

    void aFailedFetchIsAnErrorNamingTheAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not found") << "/missing.xml" << "the server answered 404 Not Found";
        QTest::newRow("server error") << "/broken.xml" << "the server answered 500 Internal Server Error";
        QTest::newRow("larger than allowed") << "/huge.xml" << "the document is larger than 1 MB";
        QTest::newRow("redirected in a loop") << "/loop.xml" << "Too many redirects";
        QTest::newRow("not a web address") << "file" << "not an http or https address";
    }
    void aFailedFetchIsAnErrorNamingTheAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        LoopbackHttpServer server;
        server.answer("/broken.xml", {500, "oops", {}, false});
        // One byte over the limit. The next test serves exactly the limit, so the bound is
        // inclusive.
        server.answer("/huge.xml", QByteArray(DocumentFetch::MaxBytes + 1, ' '));
        // This path redirects to itself, so only a cap on redirects ends the fetch.
        server.answer("/loop.xml", {302, {}, "Location: " + server.url("/loop.xml").toLatin1() + "\r\n", false});
        // The "file" row uses a file: address that no server sees, to check that only http and
        // https are accepted.
        const QString url = path == "file" ? QString("file:///etc/hostname") : server.url(path);
        try {
            DocumentFetch::fetch(url);
            QFAIL("no error");
        } catch (const FetchError &error) {
            // Every failure message starts with "Cannot fetch", the address and a colon, whatever
            // the reason that follows.
            QVERIFY2(error.text().startsWith("Cannot fetch " + url + ": "), qPrintable(error.text()));
            QVERIFY2(error.text().contains(reason, Qt::CaseInsensitive), qPrintable(error.text()));
        }
    }

    void aDocumentOfExactlyTheLimitIsTaken()
    {
        LoopbackHttpServer server;
        server.answer("/Kelvane.xml", QByteArray(DocumentFetch::MaxBytes, ' '));
        QCOMPARE(DocumentFetch::fetch(server.url("/Kelvane.xml")).size(), DocumentFetch::MaxBytes);
    }

    void aClosedPortIsAnError()
    {
        // The address points at a loopback port where nothing listens, so the connection is
        // refused rather than timed out.
        const QString url = LoopbackHttpServer::closedPortUrl("/Kelvane.xml");
        try {
            DocumentFetch::fetch(url);
            QFAIL("no error");
        } catch (const FetchError &error) {
            QVERIFY2(error.text().contains("refused", Qt::CaseInsensitive), qPrintable(error.text()));
        }
    }

    // A server that accepts and then says nothing holds the caller no longer
    // than the bound.
    void aSilentServerIsCutOffAtTheBound()
    {
        LoopbackHttpServer server;
        server.answer("/Kelvane.xml", {200, {}, {}, true});
        QElapsedTimer clock;
        clock.start();
        try {
            // The bound is given in milliseconds, and the message states it in seconds, 400
            // becoming 0.4.
            DocumentFetch::fetch(server.url("/Kelvane.xml"), 400);
            QFAIL("no error");
        } catch (const FetchError &error) {
            QVERIFY2(error.text().endsWith("no complete answer within 0.4 seconds"), qPrintable(error.text()));
        }
        // Exactly one request arrived, so the cut-off happened while waiting for the answer, and
        // the fetch did not retry.
        QCOMPARE(server.requested, QStringList{"/Kelvane.xml"});
        // The limit of 3000 leaves room over the 400 ms bound for slow machines while still
        // catching a fetch that ignores it.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }
};

// The test needs no widgets, so a QCoreApplication is enough to run the slots.
QTEST_GUILESS_MAIN(UpdateCheckTest)
#include "tst_updatecheck.moc"
