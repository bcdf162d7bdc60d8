#pragma once

// The main window with both editors opened by its buttons, as a blocking box of the program
// meets them, and the ways to the boxes that several box tests bring up by real clicks and keys.

#include "hauptfenster_umgebung.h"

#include "editors/uQuorvelGaerProg.h"
#include "editors/uQuorvelNivorell.h"
#include "support/uAbout.h"
#include "support/uDateiDialog.h"
#include "support/uShowbox.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

struct BoxenUmgebung
{
    std::unique_ptr<Hauptfensterumgebung> u;
    std::unique_ptr<TwQuorvelGaerProg> gaer;
    std::unique_ptr<TwQuorvelNivorell> nivorell;
    std::unique_ptr<TAboutBox> about;
    TwMiniQuorvel *f = nullptr;
    QTemporaryDir dateien;

    // The main window shown, the editors opened by its buttons and shown; false when a window
    // did not show. The editors' requests go nowhere. Einstellen sets the program's values for
    // the test once they exist, before the windows are made.
    bool oeffnen(const std::function<void()> &Einstellen = {})
    {
        u = std::make_unique<Hauptfensterumgebung>();
        if (Einstellen)
            Einstellen();
        TwMiniQuorvel::ModaleBox = nullptr; // the real boxes
        DateiFehlerBox = nullptr;
        f = u->erzeugen();
        const auto nirgends = [](const QString &, const QString &, QObject *) {};
        gaer = std::make_unique<TwQuorvelGaerProg>(nirgends);
        nivorell = std::make_unique<TwQuorvelNivorell>(nirgends);
        f->show();
        if (!QTest::qWaitForWindowExposed(f))
            return false;
        QTest::mouseClick(f->OpenGaerProg, Qt::LeftButton);
        QTest::mouseClick(f->OpenNivorell, Qt::LeftButton);
        return QTest::qWaitForWindowExposed(gaer.get()) && QTest::qWaitForWindowExposed(nivorell.get());
    }

    void schliessen()
    {
        ModaleFensterAbbrechen();
        ShowboxenFreigeben();
        P().AboutBox = nullptr;
        about.reset();
        nivorell.reset();
        gaer.reset();
        u.reset();
        f = nullptr;
        DateiFehlerBox = nullptr;
        ProgrammSanduhr(false);
    }

    // What brings up the box of Fall: "port" (a port that cannot be opened), "info" (the about
    // box), "dateifehler" (an editor's file that cannot be read), "frage" (the layout question),
    // "dialog" (an editor's file dialog); empty for any other.
    std::function<void()> Ausloeser(const QString &Fall)
    {
        if (Fall == QLatin1String("port"))
            return [this] { f->ComportBox->setEditText(QStringLiteral("COM77")); };
        if (Fall == QLatin1String("info")) {
            about = std::make_unique<TAboutBox>();
            P().AboutBox = about.get();
            return [this] { f->Info2->trigger(); };
        }
        if (Fall == QLatin1String("dateifehler")) {
            gaer->Dateidialog = [this](const TDateiDialog &) { return dateien.filePath(QStringLiteral("fehlt.QGP")); };
            return [this] { QTest::mouseClick(gaer->LadenEinzeln, Qt::LeftButton); };
        }
        if (Fall == QLatin1String("frage")) {
            // On the tick mark: the box is wider than its text.
            return [this] {
                QTest::mouseClick(gaer->Firmware_ab_352, Qt::LeftButton, {},
                                  QPoint(8, gaer->Firmware_ab_352->height() / 2));
            };
        }
        if (Fall == QLatin1String("dialog")) {
            nivorell->Dateidialog = nullptr;
            nivorell->DialogOrdner = dateien.path();
            return [this] { QTest::mouseClick(nivorell->LadenListe, Qt::LeftButton); };
        }
        return {};
    }
};
