// A reply's handler kept with the reply: heard once when it finishes, gone with it otherwise, and
// free to delete the reply from within.
#include "net/ReplyFinished.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {
namespace {

class StandInReply final : public QNetworkReply {
public:
    void finish() {
        setFinished(true);
        emit finished();
    }
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

TEST(ReplyFinished, IsHeardOnceOnItsContextAndMayDeleteTheReply) {
    QObject context;
    auto* reply = new StandInReply;
    const QPointer<StandInReply> watched(reply);
    auto captured = std::make_shared<int>(7);
    const std::weak_ptr<int> held = captured;
    int heard = 0;
    whenFinished(reply, &context, [&heard, reply, captured = std::move(captured)] {
        ++heard;
        delete reply; // the handler's captures outlive its own call
        EXPECT_EQ(*captured, 7);
    });
    ASSERT_FALSE(held.expired());
    watched->finish();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(held.expired()) << "the handler went with the reply";
}

TEST(ReplyFinished, GoesWithAReplyThatNeverFinishesAndIsNotHeardWithoutItsContext) {
    auto captured = std::make_shared<int>(1);
    const std::weak_ptr<int> held = captured;
    int heard = 0;
    auto* reply = new StandInReply;
    {
        QObject context;
        whenFinished(reply, &context, [&heard, captured = std::move(captured)] { ++heard; });
    }
    reply->finish();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(held.expired());
    delete reply;
    EXPECT_TRUE(held.expired());
}

} // namespace
} // namespace ostrel
