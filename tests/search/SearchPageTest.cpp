// The search page drawn in a window: which scrolls ask for the next page of results.

#include "screens/search/SearchController.h"
#include "screens/search/SearchViewModel.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <deque>

Q_IMPORT_QML_PLUGIN(Ostrel_SearchPlugin)

namespace ostrel {
namespace {

/// Searches held until the test answers them with `total` shows.
struct HeldSearches {
    struct Request {
        PageServiceRequest request;
        Completion<ShowSearchPage> done;
    };
    std::deque<Request> pending;
    SearchSources sources() {
        SearchSources s;
        s.search = [this](const PageServiceRequest& r, const std::string&, Completion<ShowSearchPage> done) {
            pending.push_back({r, std::move(done)});
        };
        s.loadCollection = [](const std::string&, Completion<std::vector<ShowQo>> done) {
            done(std::vector<ShowQo>{});
        };
        return s;
    }
    void answer(std::uint64_t total) {
        auto r = std::move(pending.front());
        pending.pop_front();
        ShowSearchPage page;
        page.page = {r.request.page().offset, r.request.page().limit, total};
        for (auto i = r.request.page().offset;
             i < std::min(total, r.request.page().offset + r.request.page().limit); ++i) {
            ShowQo show;
            show.id = "id-" + std::to_string(i);
            show.seriesName = "show-" + std::to_string(i);
            show.sortTitle = show.seriesName;
            show.shortTitle = "Show " + std::to_string(i);
            page.value.push_back(show);
        }
        page.originalRequest = std::make_shared<PageServiceRequest>(r.request);
        r.done(std::move(page));
    }
};

class SearchPageTest : public ::testing::Test {
protected:
    SearchPageTest() {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Search/SearchPage.qml")));
        window.resize(390, 844);
        page.reset(component.createWithInitialProperties({{"controller", QVariant::fromValue(&controller)}}));
        if (!page) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        auto* item = qobject_cast<QQuickItem*>(page.get());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(390, 844));
        window.show();
        settle();
    }
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            if (QQuickItem* list = results())
                QMetaObject::invokeMethod(list, "forceLayout");
        }
    }
    QQuickItem* results() const {
        return page ? page->findChild<QQuickItem*>(QStringLiteral("searchResults")) : nullptr;
    }
    /// Searches afresh and shows the first page of `total` results.
    void search(const QString& text, std::uint64_t total) {
        controller.textEdited(text);
        ASSERT_EQ(searches.pending.size(), 1u);
        searches.answer(total);
        settle();
    }

    HeldSearches searches;
    SearchViewModel model{searches.sources()};
    SearchController controller{model, SearchActions{}};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> page;
};

// A scroll asks for the next page when it starts with the list's end (or its header) in view: a
// drag, and on a desktop a turn of the wheel or a key. Reaching the end asks nothing by itself.
TEST_F(SearchPageTest, TheNextPageComesFromAScrollStartedAtTheEnd) {
    ASSERT_TRUE(page);
    const auto centre = [&] {
        QQuickItem* list = results();
        return list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
    };
    const std::function<void()> drag = [&] {
        const QPoint from = centre();
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(&window, from - QPoint(0, step * 20), 16);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, from - QPoint(0, 120), 16);
    };
    const std::function<void()> wheel = [&] {
        const QPoint at = centre();
        QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &event);
    };
    const std::function<void()> key = [&] {
        results()->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Down);
    };
    struct Case {
        const char* what;
        const std::function<void()>& scroll;
        bool atTheEnd;
        bool asks;
    };
    int n = 0;
    for (const Case& c :
         {Case{"a drag at the end", drag, true, true}, Case{"the wheel at the end", wheel, true, true},
          Case{"a key at the end", key, true, true}, Case{"a drag mid-list", drag, false, false}}) {
        SCOPED_TRACE(c.what);
        search(QStringLiteral("har") + QString::number(n++), 60);
        QQuickItem* list = results();
        ASSERT_EQ(list->property("count").toInt(), 20);
        const qreal top = list->property("originY").toReal();
        const qreal end =
            top + list->property("contentHeight").toReal() - list->height() - 32; // half the footer
        list->setProperty("contentY", c.atTheEnd ? end : (top + end) / 2);
        settle();
        EXPECT_TRUE(searches.pending.empty()) << "moved without a scroll";
        c.scroll();
        settle();
        ASSERT_EQ(searches.pending.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(searches.pending.front().request.page().offset, 20u);
            searches.answer(60);
            settle();
            EXPECT_EQ(list->property("count").toInt(), 40);
        }
    }
}

// A turn of the wheel that comes as the first page does, before the list has had a frame to lay it
// out, is judged on that page: its header is in view, so the turn asks for the next one. (Judged on
// the empty list, the turn would ask nothing, and the rest of that turn never would either.)
TEST_F(SearchPageTest, AScrollStartedAsAPageArrivesIsJudgedOnThatPage) {
    ASSERT_TRUE(page);
    controller.textEdited(QStringLiteral("harb"));
    ASSERT_EQ(searches.pending.size(), 1u);
    searches.answer(60);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the answer, and no frame
    QQuickItem* list = results();
    ASSERT_EQ(list->property("count").toInt(), 20);
    const QPoint at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::ScrollBegin, false);
    QCoreApplication::sendEvent(&window, &wheel);
    ASSERT_EQ(searches.pending.size(), 1u);
    EXPECT_EQ(searches.pending.front().request.page().offset, 20u);
}

} // namespace
} // namespace ostrel
