#pragma once

#include "records/SettingsCatalogue.h"
#include "toolbar/SuiteLauncher.h"
#include "toolbar/TJDJVerInfo.h"

#include <QWidget>

#include <functional>

class QDialog;
class QFrame;

namespace bexa {

class TTransparentButton;

// The suite's launcher: one row of flat buttons that start the programs, open help, the
// documentation, the web page and the support form, show the version information and
// switch stay-on-top. The first show runs the splash's start-up check; the first-time
// setup comes before any program is started until it has been finished once.
class TBexaToolBar : public QWidget {
    Q_OBJECT

public:
    static inline const QString minimizeQuestion =
        QStringLiteral("Click Yes to minimize the toolbar\n\rbefore opening the BexaWiz Wizard.");

    // splashSeconds: length of the start-up check on the first show.
    explicit TBexaToolBar(int splashSeconds = 12, QWidget* parent = nullptr);
    ~TBexaToolBar() override;

    // Shows one of the toolbar's modal windows (the splash, the first-time setup, the
    // support form) and returns its result; exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;
    void setModalRunnerForTesting(ModalRunner runner);

    bool StaysOnTop() const { return m_staysOnTop; }
    const QString& VersionText() const { return m_versionText; }

    TTransparentButton* tBtnBexaWiz;
    TTransparentButton* tbtnBexaData;
    TTransparentButton* tbtnBexaView;
    TTransparentButton* tbtnBexaMail;
    TTransparentButton* tbtnBexaHelp;
    TTransparentButton* tbtnBexaDocs;
    TTransparentButton* tbtnVersionInfo;
    TTransparentButton* tbtnDownload;
    TTransparentButton* tbtnBexaWeb;
    TTransparentButton* tbtnSponsorSite;
    TTransparentButton* tbtnStayOnTop;
    TTransparentButton* tbtnExit;

    void BexaWiz951Click();
    void BexaData1Click();
    void BexaViewer1Click();
    void BexaMailer1Click();
    void tbtnSponsorSiteClick();
    void tbtnBexaDocsClick();
    void tbtnBexaHelpClick();
    void tbtnBexaWebClick();
    void tbtnDownloadClick();
    void tbtnVersionInfoClick();
    void tbtnStayOnTopClick();
    void tbtnExitClick();

    // Shows the first-time setup while it has not been finished.
    void CheckFirstTimeSetup();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TTransparentButton* addButton(int left, int glyph, const QString& hint,
                                  void (TBexaToolBar::*handler)());
    void Launch(SuiteLauncher::Program program);
    void AskMinimize();
    void FormActivate();
    void FirstShow();
    void applyStaysOnTop(bool onTop);

    SettingsCatalogue m_settings;
    TJDJVerInfo m_verInfo;
    QString m_versionText;
    QFrame* m_coolBar;
    ModalRunner m_runModal;
    int m_splashSeconds;
    bool m_firstShown = false;
    bool m_staysOnTop = false;
};

} // namespace bexa
