/*
 * Drives the singleton event manager through its two routes: immediate delivery with triggerEvent
 * or Trigger, and a queue filled by Register and emptied by update once start times are reached.
 * Listeners are stored under a trigger that ignores case, and can be limited to a sender or
 * receiver by object, text or type name. The fixture resets the manager and installs a hand-driven
 * clock around each test, so no listener or tick count carries over. Small fake GUI classes supply
 * the type and method tables that name lookups depend on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/ModuleInit.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "core/Time.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsFiles.h"

namespace {

// Takes part under the registered name TGUIobject. Type-name limits and calls by method name go
// through this table, so the C++ class name plays no role.
class TGUIobjectFake : public TObject {
public:
    static const TTypeInfo& TypeInfo() {
        // The parent's TypeInfo() is called while this static is built, so a parent table exists
        // before any table that points to it.
        static const TTypeInfo info("TGUIobject", &TObject::TypeInfo(),
                                    {TTypeInfo::Method<&TGUIobjectFake::OnBaseThing>("OnBaseThing")});
        return info;
    }
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
    void OnBaseThing(const TEventPtr&) { ++baseCalls; }
    int baseCalls = 0;
};

class TGUIButtonFake : public TGUIobjectFake {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo info("TGUIButton", &TGUIobjectFake::TypeInfo(),
                                    {TTypeInfo::Method<&TGUIButtonFake::OnClickButtons>("OnClickButtons")});
        return info;
    }
    // Needed in each subclass: without the override an object would report its parent's type, and
    // limits by type name would match the wrong objects.
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
    int OnClickButtons(const TEventPtr& e) {
        lastTrigger = e->getTrigger();
        return ++clicks;
    }
    int clicks = 0;
    std::string lastTrigger;
};

// Adds no methods of its own, so a call by name on it has to be resolved in a parent's table.
class TFancyButtonFake : public TGUIButtonFake {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo info("TFancyButton", &TGUIButtonFake::TypeInfo());
        return info;
    }
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
};

// A sibling of the button: it matches the name TGUIobject but must not match TGUIButton.
class TGUILabelFake : public TGUIobjectFake {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo info("TGUILabel", &TGUIobjectFake::TypeInfo());
        return info;
    }
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeModules();
        // The manual clock goes in before Time is initialised, so that time is counted from the
        // fixed start value and moves when a test advances it.
        os::SetClock(&clock);
        Time::InitModule();
        Time::GetTimeGone(); // time gone counts from here
        em().ResetForTests();
    }
    void TearDown() override {
        // Listeners capture locals of the test body by reference, and those are gone by now, so
        // they must be dropped before anything can trigger them. The clock is a fixture member, so
        // its pointer must also be withdrawn before the fixture is destroyed.
        em().ResetForTests();
        os::SetClock(nullptr);
        Time::InitModule();
    }
    static TEventManager& em() { return TEventManager::GetInstance(); }
    os::TManualClock clock{100000};
};

TEST_F(EventManagerTest, TriggersIgnoreCase) {
    int calls = 0;
    em().registerListenerFunction("guiobject.onClick", [&](const TEventPtr&) { return ++calls; });
    EXPECT_EQ(em().triggerEvent(TEventSimple::Create("GUIOBJECT.ONCLICK")), 1);
    EXPECT_EQ(calls, 1);
    auto ev = TEventSimple::Create("App.OnUpdate");
    EXPECT_EQ(ev->getTrigger(), "app.onupdate");
    EXPECT_EQ(ev->isTrigger("APP.onUpdate"), 1);
    // No data was passed, yet the event has a container, so listeners can read from it without a
    // null check in this case.
    EXPECT_NE(ev->GetData(), nullptr);
    EXPECT_EQ(em().triggerEvent(nullptr), 0);
}

// Counts calls of onEvent, the follow-up that runs after delivery unless the event was vetoed.
class TCountingEvent : public TEventSimple {
public:
    void onEvent() override { ++followUps; }
    int followUps = 0;
};

TEST_F(EventManagerTest, VetoStopsDeliveryAndFollowUp) {
    std::vector<int> order;
    em().registerListenerFunction("e", [&](const TEventPtr&) {
        order.push_back(1);
        return 1;
    });
    em().registerListenerFunction("e", [&](const TEventPtr& e) {
        order.push_back(2);
        e->setVeto();
        return 1;
    });
    em().registerListenerFunction("e", [&](const TEventPtr&) {
        order.push_back(3);
        return 1;
    });
    auto ev = std::make_shared<TCountingEvent>();
    // Writing the field directly bypasses the lower-casing done by Create, so the trigger is given
    // in lower case already.
    ev->_trigger = "e";
    // The result is the number of listeners registered for the trigger, not the number reached or
    // the sum of their return values: three are registered, two run.
    EXPECT_EQ(em().triggerEvent(ev), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ev->followUps, 0);
    // Nobody listening: 0, but the follow-up still runs.
    auto lonely = std::make_shared<TCountingEvent>();
    lonely->_trigger = "nobody";
    EXPECT_EQ(em().triggerEvent(lonely), 0);
    EXPECT_EQ(lonely->followUps, 1);
}

TEST_F(EventManagerTest, ChangesDuringDeliveryAffectOnlyLaterDeliveries) {
    int first = 0, second = 0, added = 0;
    TEventLinkPtr selfLink;
    // The link is captured by reference because it is assigned after registration returns; a copy
    // taken by the lambda would still be null.
    selfLink = em().registerListenerFunction("e", [&](const TEventPtr&) {
        ++first;
        // The listener removes itself while it is running, so delivery must keep it alive until it
        // returns and still reach the next one.
        em().unregisterListenerByLink(selfLink);
        em().registerListenerFunction("e", [&](const TEventPtr&) { return ++added; });
        return 1;
    });
    em().registerListenerFunction("e", [&](const TEventPtr&) { return ++second; });
    // Counts the two listeners present when delivery began. The one added on the way is first seen
    // by the next trigger, which again counts two: the second listener and the added one.
    EXPECT_EQ(em().triggerEvent(TEventSimple::Create("e")), 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(em().triggerEvent(TEventSimple::Create("e")), 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
    em().unregisterListenerByLink(selfLink); // already gone: no effect
    EXPECT_EQ(em().GetRegisteredListenersCount(), 2);
}

TEST_F(EventManagerTest, QueueLooksOnlyAtItsHead) {
    em().Init(); // ticks = 0
    std::vector<std::string> delivered;
    for (const char* t : {"a", "b"}) {
        em().registerListenerFunction(t, [&delivered, t](const TEventPtr&) {
            delivered.push_back(t);
            return 1;
        });
    }
    // An update handles the queue with the old tick count and stores the new one at its end, so a
    // step of the clock takes two updates to affect deliveries.
    clock.Advance(200);
    em().update(0);
    ASSERT_EQ(em().getTicks(), 200);
    // Queued after Init, so never sorted: b is due but waits behind a.
    auto a = TEventSimple::Create("a");
    // Created at tick 200, so a delay of 300 puts the start at 500. The event b below, with start
    // 100, is already due.
    a->delayStart(300);
    a->Register();
    auto b = TEventSimple::Create("b");
    b->setStartTime(100);
    b->Register();
    em().update(0);
    EXPECT_TRUE(delivered.empty());
    clock.Advance(299);
    // The first call moves ticks to 499 and the second checks the queue against them: one short of
    // 500, so a still holds b back.
    em().update(0); // ticks 499
    em().update(0);
    EXPECT_TRUE(delivered.empty());
    clock.Advance(1);
    em().update(0); // ticks reach 500 at the end of this update
    em().update(0);
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(em().isFinished(), 1);
}

TEST_F(EventManagerTest, InitSortsAndLogsOk) {
    std::vector<std::string> delivered;
    // A listener for the empty trigger is registered too, so a delivery of that event would be
    // recorded and not go unnoticed.
    for (const char* t : {"late", "early", ""}) {
        em().registerListenerFunction(t, [&delivered, t](const TEventPtr&) {
            delivered.push_back(t);
            return 1;
        });
    }
    auto late = TEventSimple::Create("late");
    late->setStartTime(50);
    auto early = TEventSimple::Create("early");
    early->setStartTime(-5);
    auto empty = TEventSimple::Create("");
    // Sorts to the front at -6, which also shows that dropping this event does not block the ones
    // behind it.
    empty->setStartTime(-6);
    em().registerEvent(late);
    em().registerEvent(early);
    em().registerEvent(empty);
    EXPECT_EQ(em().isStarted(), 0);
    // Moves past the start time of 50, so that the late event is due in the first update as well.
    clock.Advance(100);
    em().update(0); // starts the manager, sorting the queue
    EXPECT_EQ(em().isStarted(), 1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"early", "late"})); // the empty trigger is dropped
    std::string log;
    // The file may hold other entries, so the test searches for the line and does not compare the
    // whole text.
    ASSERT_TRUE(os::ReadWholeFile("log.app.txt", log));
    EXPECT_NE(log.find("LOAD     | TEVENTMANAGER.INIT(): OK\r\n"), std::string::npos);
}

TEST_F(EventManagerTest, EventsQueuedDuringProcessingThatAreDueArriveInTheSameUpdate) {
    em().Init();
    int seconds = 0;
    em().registerListenerFunction("first", [&](const TEventPtr&) {
        // The new event is stamped with the current ticks and is therefore due at once. The queue
        // has to be looked at again after each delivery for it to arrive in this update.
        TEventSimple::Create("second")->Register();
        return 1;
    });
    em().registerListenerFunction("second", [&](const TEventPtr&) { return ++seconds; });
    TEventSimple::Create("first")->Register();
    em().update(0);
    EXPECT_EQ(seconds, 1);
}

TEST_F(EventManagerTest, ObjectsAreEqualRules) {
    auto button = std::make_shared<TGUIButtonFake>();
    auto fancy = std::make_shared<TFancyButtonFake>();
    auto label = std::make_shared<TGUILabelFake>();
    auto text = TStringObject::Create("Sender");
    auto sameText = TStringObject::Create("Sender");
    auto otherCase = TStringObject::Create("sender");
    auto empty = TStringObject::Create("");
    auto typeName = TStringObject::Create("TGUIButton");
    auto baseName = TStringObject::Create("TGUIobject");
    auto nope = TStringObject::Create("Nope");
    struct TCase {
        const TObject* a;
        const TObject* b;
        int equal;
    };
    // The first object is the one being tested and the second is the limit. Two texts are compared
    // with case, and a text limit on another object names its type or an ancestor type. The rule
    // is one-sided: button against the text TGUIButton matches, the text against button does not.
    // A null on one side does not match.
    const TCase cases[] = {
        {nullptr, button.get(), 0},        {button.get(), nullptr, 0},
        {button.get(), button.get(), 1},   {button.get(), fancy.get(), 0},
        {text.get(), sameText.get(), 1},   {text.get(), otherCase.get(), 0},
        {empty.get(), empty.get(), 1},     {text.get(), empty.get(), 0},
        {button.get(), typeName.get(), 1}, {fancy.get(), typeName.get(), 1},
        {label.get(), typeName.get(), 0},  {label.get(), baseName.get(), 1},
        {typeName.get(), button.get(), 0}, {button.get(), nope.get(), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TEventManager::ObjectsAreEqual(cases[i].a, cases[i].b), cases[i].equal) << "case " << i;
    }
}

TEST_F(EventManagerTest, SenderLimitedByTypeName) {
    int calls = 0;
    em().registerListenerFunction(
        "guiobject.onclick", [&](const TEventPtr&) { return ++calls; }, TStringObject::Create("TGUIButton"));
    // The button and its subtype pass the limit; the label and the missing sender do not, which
    // gives two calls.
    for (TObjectPtr sender :
         std::vector<TObjectPtr>{std::make_shared<TGUIButtonFake>(), std::make_shared<TFancyButtonFake>(),
                                 std::make_shared<TGUILabelFake>(), nullptr}) {
        TEventSimple::Create("guiobject.onClick", nullptr, sender)->Trigger();
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(EventManagerTest, ReceiverLimitByObjectAndString) {
    auto target = std::make_shared<TGUILabelFake>();
    int byObject = 0, byString = 0;
    em().registerListenerFunction(
        "e", [&](const TEventPtr&) { return ++byObject; }, nullptr, target);
    em().registerListenerFunction(
        "e", [&](const TEventPtr&) { return ++byString; }, nullptr, TStringObject::Create("door"));
    TEventSimple::Create("e", nullptr, nullptr, target)->Trigger();
    // A different label of the same type: a limit given as an object needs that very object,
    // whereas the text door below matches by content although it is a separate object.
    TEventSimple::Create("e", nullptr, nullptr, std::make_shared<TGUILabelFake>())->Trigger();
    TEventSimple::Create("e", nullptr, nullptr, TStringObject::Create("door"))->Trigger();
    EXPECT_EQ(byObject, 1);
    EXPECT_EQ(byString, 1);
}

TEST_F(EventManagerTest, MethodListenersByName) {
    auto button = std::make_shared<TFancyButtonFake>();
    em().registerListenerMethod("guiobject.onclick", button, "onClickButtons");
    // Found in the table of TGUIobject, two levels above the button's own type, and without regard
    // to case.
    em().registerListenerMethod("guiobject.onclick", button, "ONBASETHING");
    // An unknown method name is accepted at creation and registration. It shows when an event
    // arrives: a warning is logged and OnEvent returns 0, yet the listener is still counted in the
    // 3 below.
    auto missing = TEventListenerRunMethod::Create(button, "noSuchMethod");
    em().registerListener("guiobject.onclick", missing);
    EXPECT_EQ(em().triggerEvent(TEventSimple::Create("GUIObject.onClick")), 3);
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(button->baseCalls, 1);
    EXPECT_EQ(button->lastTrigger, "guiobject.onclick");
    EXPECT_EQ(missing->OnEvent(TEventSimple::Create("x")), 0);
    EXPECT_EQ(missing->OnEvent(nullptr), 0);
    std::string log;
    ASSERT_TRUE(os::ReadWholeFile("log.app.txt", log));
    EXPECT_NE(
        log.find("DBG WRN  | TEVENTLISTENER.ONEVENT: Tried to call non-existing method \"noSuchMethod\"."),
        std::string::npos);
    // A listener limited away from the event reports 1 without calling.
    auto limited = TEventListenerRunMethod::Create(button, "onClickButtons", TStringObject::Create("other"));
    // The event has neither sender nor receiver, so nothing can match the limit.
    EXPECT_EQ(limited->OnEvent(TEventSimple::Create("x")), 1);
    EXPECT_EQ(button->clicks, 1);
}

TEST_F(EventManagerTest, EventStatusAndTiming) {
    auto ev = TEventSimple::Create("x");
    EXPECT_EQ(ev->getStartTime(), -1); // stamped with the ticks of a manager not yet started
    ev->setStartTime(100).delayStart(50);
    EXPECT_EQ(ev->getStartTime(), 150);
    ev->setAccepted();
    ev->setVeto();
    // The status is a set of bits, so clearing the veto below must leave the accepted bit in
    // place.
    EXPECT_EQ(ev->_status, TEventBase::STATUS_VETO | TEventBase::STATUS_ACCEPTED);
    ev->setVeto(0);
    EXPECT_EQ(ev->isVeto(), 0);
    EXPECT_EQ(ev->isAccepted(), 1);
    auto other = TEventSimple::Create("y");
    // Comparing by subtraction would overflow here: 150 - INT_MIN does not fit an int, and the
    // sign could come out wrong.
    other->setStartTime(INT_MIN);
    EXPECT_GT(ev->Compare(*other), 0);
    EXPECT_LT(other->Compare(*ev), 0);
    // A payload that is not a container is not handed out as one.
    ev->_data = TStringObject::Create("text");
    EXPECT_EQ(ev->GetData(), nullptr);
    // A null listener is refused: no link is returned and the count stays at zero.
    EXPECT_EQ(em().registerListener("x", nullptr), nullptr);
    EXPECT_EQ(em().GetRegisteredListenersCount(), 0);
}

TEST_F(EventManagerTest, NestedTriggersDeliverBeforeReturning) {
    std::vector<std::string> order;
    em().registerListenerFunction("outer", [&](const TEventPtr&) {
        order.push_back("outer-begin");
        // Trigger re-enters the manager and finishes the inner delivery before the outer listener
        // goes on; Register would have queued the event instead.
        TEventSimple::Create("inner")->Trigger();
        order.push_back("outer-end");
        return 1;
    });
    em().registerListenerFunction("outer", [&](const TEventPtr&) {
        order.push_back("outer-second");
        return 1;
    });
    em().registerListenerFunction("inner", [&](const TEventPtr&) {
        order.push_back("inner");
        return 1;
    });
    TEventSimple::Create("outer")->Trigger();
    EXPECT_EQ(order, (std::vector<std::string>{"outer-begin", "inner", "outer-end", "outer-second"}));
}

TEST_F(EventManagerTest, UnregisterByLimitsAndTrigger) {
    auto gui = std::make_shared<TGUIButtonFake>();
    auto other = std::make_shared<TGUILabelFake>();
    auto noop = [](const TEventPtr&) { return 1; };
    em().registerListenerFunction("a", noop, gui, nullptr);
    em().registerListenerFunction("a", noop, nullptr, gui);
    em().registerListenerFunction("a", noop, other, nullptr);
    em().registerListenerFunction("b", noop, gui, gui);
    em().registerListenerFunction("b", noop);
    EXPECT_EQ(em().GetRegisteredListenersCount(), 5);
    // Matches a listener when either limit is gui, under any trigger, so the two half-limited ones
    // and the fully limited one go: 5 - 3 = 2.
    em().unregisterListenerByLimit(gui, gui);
    EXPECT_EQ(em().GetRegisteredListenersCount(), 2);
    // The limit other was registered in the sender place but is passed last here: the two calls
    // take their limits in opposite order.
    em().unregisterListenersByTrigger("A", nullptr, other);
    EXPECT_EQ(em().GetRegisteredListenersCount(), 1);
    em().unregisterListenersByTrigger("nothing");
    // Without limits, whatever is left under the trigger is removed; an unknown trigger, as above,
    // changes nothing.
    em().unregisterListenersByTrigger("B");
    EXPECT_EQ(em().GetRegisteredListenersCount(), 0);
    auto l = TEventListenerRunFunction::Create(noop);
    auto link1 = em().registerListener("c", l);
    // Registering one listener twice makes two independent links. Removing by link takes away just
    // that one and skips the null entry, while unregisterListener looks for the listener itself.
    auto link2 = em().registerListener("c", l);
    em().unregisterListenersByLinks({nullptr, link2});
    EXPECT_EQ(em().GetRegisteredListenersCount(), 1);
    em().unregisterListener("C", l);
    EXPECT_EQ(em().GetRegisteredListenersCount(), 0);
}

} // namespace
