#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <functional>

#include "core/app/AppPaths.h"
#include "core/draws/NextDraw.h"

class QListWidget;
class QTimer;
class QWidget;

namespace gui {

class Job;
class StatusTitle;

/// Keeps the next draw and the age of the history in view, and checks the kept plans (守号) when draws
/// arrive. Owns two views of the same facts: a one-line label the main window keeps in view (in its title
/// bar, whose free right part it takes; the status line's place is fixed) and a panel for the welcome page (the next
/// draw, the data's newest draw, and the kept plans' results of this session). Reads the draw store again once a minute
/// and whenever drawsArrived() is called.
class DrawDayWatch : public QObject
{
    Q_OBJECT

public:
    /// How often the texts are read again (the time left to the sales close counts in minutes).
    static constexpr int REFRESH_MS = 60 * 1000;

    /// `clock` gives the China Standard Time now; `status` receives the kept plans' results once.
    DrawDayWatch(app::AppPaths paths, std::function<QDateTime()> clock, StatusTitle* status, QObject* parent);
    ~DrawDayWatch() override;

    /// The window's one-line label (parent it where it shows) and the welcome page's panel.
    QLabel* statusLabel() const { return m_statusLabel; }
    QWidget* welcomePanel() const { return m_panel; }
    QLabel* nextLabel() const { return m_nextLabel; }
    QLabel* dataLabel() const { return m_dataLabel; }
    QListWidget* keptList() const { return m_keptList; }
    QTimer* timer() const { return m_timer; }
    Job* keptJob() const { return m_keptJob; }

    /// What the texts were last built from.
    const draws::NextDraw& nextDraw() const { return m_next; }

    /// Reads the newest stored draw and rewrites the texts.
    void refresh();
    /// Draws may have been added (an update ended, an import or install succeeded): the texts are
    /// refreshed and every kept plan is checked against the draws it has not seen, in the background.
    void drawsArrived();

signals:
    /// A kept-plan check ended and its results (maybe none) are shown.
    void keptPlansChecked(int results);

private:
    void startKeptCheck();

    app::AppPaths m_paths;
    std::function<QDateTime()> m_clock;
    StatusTitle* m_status = nullptr;
    draws::NextDraw m_next;
    // Owned by the windows they are placed in, which may go first.
    QPointer<QLabel> m_statusLabel;
    QPointer<QWidget> m_panel;
    QLabel* m_nextLabel = nullptr;
    QLabel* m_dataLabel = nullptr;
    QListWidget* m_keptList = nullptr;
    QTimer* m_timer = nullptr;
    Job* m_keptJob = nullptr;
    bool m_checkAgain = false; ///< draws arrived while a check ran
};

} // namespace gui
