/*
 * Exercises the manifest walker together with the queue of deferred resources. LoadFromXML walks a
 * document and either creates a resource at once or leaves it to the shared
 * TRegistryUnloadedResourceCollection, which Update, LoadNext or a forced walk then empties. The
 * probe loader notes the order of creation and can be told to fail, while EventRecorder keeps the
 * events for later checks. Further tests cover missing and damaged files, includes, url rules,
 * merging of data blocks, the loader table and how long XML nodes in kept events stay usable.
 */
#include <gtest/gtest.h>

#include "ManifestTestSupport.h"

TEST_F(ManifestTest, GroupsDecideDirectLoadingAndDeferredOnesComeInOrder) {
    EventRecorder rec;
    // Held by a shared pointer because the sender in the recorded events is compared with it
    // below.
    auto loaderPtr = std::make_shared<TRegistryLoader>();
    TRegistryLoader& loader = *loaderPtr;
    loader.SetBaseURI(FixtureDir("manifests"));
    ASSERT_EQ(loader.LoadFromXML("groups.xml", 0), 1);
    // p2 and p3 sit in a group with directload="1"; the nested group turns it off again.
    EXPECT_EQ(probe->created, (std::vector<std::string>{"p2", "p3"}));
    auto& collection = TRegistryUnloadedResourceCollection::GetInstance();
    // The walk was not forced, so p1, p4 and p5 are still waiting while p2 and p3 exist already.
    EXPECT_EQ(collection.GetUnloadedCount(), 3);
    while (!collection.FinishedLoading())
        collection.Update();
    EXPECT_EQ(probe->created, (std::vector<std::string>{"p2", "p3", "p1", "p4", "p5"}));
    EXPECT_EQ(collection.loadedLog, (std::vector<std::string>{"p1", "p4", "p5"}));
    EXPECT_EQ(GetStringFromRegistry("P5"), "probe:p5");

    // One "onLoadResourceFromXML" for every node, groups and unknown kinds included.
    auto handled = rec.Names("RegistryLoader.onLoadResourceFromXML", "resourceName");
    EXPECT_EQ(handled, (std::vector<std::string>{"probe", "probe", "probe", "probe", "Resources", "resources",
                                                 "RESOURCES", "PROBE", "unknownkind"}));
    for (const auto& e : rec.events) {
        if (e.trigger == "RegistryLoader.onLoadResourceFromXML") {
            EXPECT_EQ(e.sender, loaderPtr);
            ASSERT_NE(e.receiver, nullptr);
            // The receiver's text is the upper-cased kind name, so any spelling of a kind leads to
            // the same text.
            EXPECT_EQ(e.receiver->ToString(), ResText::Upper(e.data->GetString("resourceName")));
            auto node = std::dynamic_pointer_cast<TXmlNodeObject>(e.data->Get("xmlNode"));
            ASSERT_NE(node, nullptr);
            // The type attribute wins over the tag name, which serves as the fallback value.
            EXPECT_EQ(TXmlHelper::FindValue(node->node, "type", TXmlHelper::GetNodeName(node->node)),
                      e.data->GetString("resourceName"));
        }
    }
    // These two events belong to the queue: p2 and p3 were created directly and don't appear in
    // them.
    EXPECT_EQ(rec.Names("RegistryLoader.onBeginLoadResource", "name"),
              (std::vector<std::string>{"p1", "p4", "p5"}));
    EXPECT_EQ(rec.Names("RegistryLoader.onLoadResource", "name"),
              (std::vector<std::string>{"p1", "p4", "p5"}));
    // A single finish event carries the full path, base folder included.
    EXPECT_EQ(rec.Names("RegistryLoader.onLoadXmlFromFinished", "uri"),
              (std::vector<std::string>{FixtureDir("manifests") + "groups.xml"}));
}

TEST_F(ManifestTest, ForcedWalkLoadsEverythingBeforeItFinishes) {
    EventRecorder rec;
    TRegistryLoader loader;
    loader.SetBaseURI(FixtureDir("manifests"));
    ASSERT_EQ(loader.LoadFromXML("groups.xml", 1), 1);
    // The nested group's directload="false" still defers p4, but the forced walk drives the queue.
    EXPECT_EQ(probe->created, (std::vector<std::string>{"p1", "p2", "p3", "p5", "p4"}));
    EXPECT_EQ(TRegistryUnloadedResourceCollection::GetInstance().GetUnloadedCount(), 0);
    ASSERT_FALSE(rec.events.empty());
    // Listeners to the finish event may rely on the queue being empty, so no load event may follow
    // it.
    EXPECT_EQ(rec.events.back().trigger, "RegistryLoader.onLoadXmlFromFinished");
}

TEST_F(ManifestTest, FailedDirectLoadIsRetriedFromTheQueue) {
    // Makes the next creation fail. In a forced walk that is p1, which then enters the queue ahead
    // of p4 and is created before it.
    probe->failuresLeft = 1;
    TRegistryLoader loader;
    loader.SetBaseURI(FixtureDir("manifests"));
    ASSERT_EQ(loader.LoadFromXML("groups.xml", 1), 1);
    // p1 failed when created directly and came through from the queue.
    EXPECT_EQ(probe->created, (std::vector<std::string>{"p2", "p3", "p5", "p1", "p4"}));
    // A failed direct attempt is not logged as a failure; it just moves the resource into the
    // queue.
    EXPECT_TRUE(TRegistryUnloadedResourceCollection::GetInstance().failedLog.empty());
}

TEST_F(ManifestTest, FailedDeferredLoadWaitsForTheNextRound) {
    auto& collection = TRegistryUnloadedResourceCollection::GetInstance();
    TRegistryLoader loader;
    loader.SetBaseURI(FixtureDir("manifests"));
    ASSERT_EQ(loader.LoadFromXML("groups.xml", 0), 1);
    // Set after the walk on purpose: earlier, the directly created p2 would have used up the
    // failure instead of p1.
    probe->failuresLeft = 1;
    int updates = 0;
    while (!collection.FinishedLoading() && updates < 100)
        updates += 1 - collection.Update();
    EXPECT_EQ(collection.failedLog, (std::vector<std::string>{"p1"}));
    EXPECT_EQ(collection.GetFailedCount(), 1);
    EXPECT_TRUE(GetRegistry().Get("p1").IsNull());
    // The total of 3 still includes the failed one: 2 loaded plus 1 waiting for its retry.
    EXPECT_EQ(collection.toLoadCount, 3);
    EXPECT_EQ(collection.loadedCount, 2);
    // Driving the queue once more retries it.
    EXPECT_EQ(collection.LoadNext(), 1);
    EXPECT_EQ(GetStringFromRegistry("p1"), "probe:p1");
    EXPECT_EQ(collection.GetFailedCount(), 0);
    // The retry raises the loaded count to 3, so it meets the total again and the failed entry is
    // gone.
    EXPECT_EQ(collection.loadedCount, 3);
}

TEST_F(ManifestTest, MissingAndDamagedManifests) {
    EventRecorder rec;
    TRegistryLoader loader;
    loader.SetBaseURI(FixtureDir("manifests"));
    // The missing file is reported twice, on standard output and in the log, and each place is
    // checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(loader.LoadFromXML("no-such-file.xml", 1), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no-such-file.xml~ not found."), std::string::npos);
    EXPECT_NE(ResLog::TakeRecentLog().find("not found or invalid."), std::string::npos);
    // Nothing was walked, so no finish event may be sent.
    EXPECT_TRUE(rec.Names("RegistryLoader.onLoadXmlFromFinished", "uri").empty());

    // A truncated manifest keeps what was complete.
    testing::internal::CaptureStdout();
    EXPECT_EQ(loader.LoadFromXML("truncated.xml", 1), 1);
    // The text is not needed, but the capture has to be ended: googletest allows one stdout
    // capture at a time, and output would stay hidden.
    testing::internal::GetCapturedStdout();
    EXPECT_NE(GetDataFromRegistry("early"), nullptr);
    EXPECT_NE(ResLog::TakeRecentLog().find("damaged"), std::string::npos);
}

TEST_F(ManifestTest, IncludesStopAtCyclesAndRefuseUnsafeUrls) {
    TRegistryLoader loader;
    loader.SetBaseURI(FixtureDir("manifests"));
    // The walk still succeeds as a whole; a refused or circular include is skipped and the entries
    // around it are loaded.
    ASSERT_EQ(loader.LoadFromXML("include_a.xml", 1), 1);
    EXPECT_EQ(GetDataFromRegistry("fromA")->GetString("k"), "a");
    EXPECT_EQ(GetDataFromRegistry("fromB")->GetString("k"), "b");
    // Kept in one string because the cycle check and every refused url are looked up in it.
    const std::string log = ResLog::TakeRecentLog();
    EXPECT_NE(log.find("includes itself"), std::string::npos);
    struct Case {
        const char* url;
        const char* why;
    } refused[] = {{"../groups.xml", "parent folder"},
                   {"/etc/hostname", "absolute path"},
                   {"file:include_a.xml", "scheme"}};
    for (const auto& c : refused) {
        EXPECT_NE(log.find(std::string("Url \"") + c.url + "\" refused: " + c.why), std::string::npos)
            << c.url;
    }
    // groups.xml was never reached through "../".
    EXPECT_TRUE(probe->created.empty());

    // The shortest cycle, a manifest that includes itself, must end too and still deliver its own
    // data.
    ASSERT_EQ(loader.LoadFromXML("self.xml", 1), 1);
    EXPECT_NE(GetDataFromRegistry("fromSelf"), nullptr);
}

TEST_F(ManifestTest, SafeUrlRules) {
    // Two dots are refused as a whole path segment, so "a..b.png" passes while "res/../../x.png"
    // doesn't. A leading "./" is fine. Absolute paths, "~", schemes, drive letters, backslashes
    // and control characters are all turned down.
    struct Case {
        std::string url;
        int safe;
    } cases[] = {
        {"res/gfx/a.png", 1},     {"a..b.png", 1},  {"./res/a.png", 1},     {"", 0},
        {"/abs.png", 0},          {"~/x.png", 0},   {"res/../../x.png", 0}, {"..", 0},
        {"http://host/x.png", 0}, {"c:\\x.png", 0}, {"res\\x.png", 0},      {std::string("a\nb"), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TRegistryLoader::IsSafeUrl(c.url, "test"), c.safe) << c.url;
}

TEST_F(ManifestTest, DataBlocksMergeUnlessToldToReplace) {
    TRegistryLoader loader;
    loader.SetBaseURI(FixtureDir("manifests"));
    ASSERT_EQ(loader.LoadFromXML("data.xml", 1), 1);
    auto block = GetDataFromRegistry("block");
    ASSERT_NE(block, nullptr);
    // Asserted first, as the remaining checks on the block mean little if the merge went wrong.
    ASSERT_EQ(block->GetString("volume"), "5");
    // Keys are found whatever their case.
    EXPECT_EQ(block->GetInt("SPEED"), 3);
    EXPECT_EQ(block->GetString("extra"), "1");
    EXPECT_FALSE(block->Has("x"));
    EXPECT_FALSE(block->Has(""));
    auto other = GetDataFromRegistry("OTHER");
    ASSERT_NE(other, nullptr);
    // This block was replaced, not merged, so the earlier key is gone and just the new one
    // remains.
    EXPECT_FALSE(other->Has("a"));
    EXPECT_EQ(other->GetString("b"), "2");
    EXPECT_EQ(GetDataFromRegistry("typed")->GetString("k"), "v");
    // A data node without a usable name is skipped with a log line and doesn't make the load fail.
    EXPECT_NE(ResLog::TakeRecentLog().find("Node \"<data>\" contained no or invalid name field. Skipped."),
              std::string::npos);
}

TEST_F(ManifestTest, LoaderTableAndIdentity) {
    auto file = TRegistryLoader::GetResourceLoader("FILE");
    auto data = TRegistryLoader::GetResourceLoader("Data");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(file->ToString(), "TRegistryFILELoader");
    EXPECT_EQ(file->directLoading, 1);
    EXPECT_EQ(data->directLoading, 0);
    // Loaders that load directly sort before those that don't: file has 1 and data has 0, giving
    // -1, and 1 the other way round. Comparing with itself or with null gives 0.
    EXPECT_EQ(file->Compare(data.get()), -1);
    EXPECT_EQ(data->Compare(file.get()), 1);
    EXPECT_EQ(file->Compare(file.get()), 0);
    EXPECT_EQ(file->Compare(nullptr), 0);
    EXPECT_EQ(TRegistryLoader::GetResourceLoader("nothing-registered"), nullptr);
    // A later registration for the same type name replaces the earlier one.
    TRegistryLoader::RegisterResourceLoader(probe, "data");
    EXPECT_EQ(TRegistryLoader::GetResourceLoader("DATA"), probe);
    // Puts the saved loader back under its type name. The table is reached through static calls,
    // so the probe would otherwise go on answering for "data" beyond this check.
    TRegistryLoader::RegisterResourceLoader(data, "");
    EXPECT_EQ(TRegistryLoader::GetResourceLoader("data"), data);
}

TEST_F(ManifestTest, KeptEventsStayReadableAfterTheDocumentsAreDone) {
    EventRecorder rec;
    {
        // include_a.xml includes include_b.xml, walked by a loader of its own
        // that is gone when its include ends; this one is gone after the block.
        auto loader = std::make_shared<TRegistryLoader>();
        loader->SetBaseURI(FixtureDir("manifests"));
        ASSERT_EQ(loader->LoadFromXML("include_a.xml", 1), 1);
        ASSERT_EQ(loader->LoadFromXML("data.xml", 1), 1);
    }
    // Counts the nodes really inspected, so the test can't pass because the loop skipped
    // everything.
    int seen = 0;
    for (const auto& e : rec.events) {
        if (e.trigger != "RegistryLoader.onLoadResourceFromXML")
            continue;
        // The recorded node objects have to keep their documents alive, since both loaders are
        // gone by now.
        auto node = std::dynamic_pointer_cast<TXmlNodeObject>(e.data->Get("xmlNode"));
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->node, nullptr);
        // Reading the node touches the document it lives in.
        EXPECT_EQ(TXmlHelper::FindValue(node->node, "type", TXmlHelper::GetNodeName(node->node)),
                  e.data->GetString("resourceName"));
        ++seen;
    }
    EXPECT_GT(seen, 8);

    // A node of a document the loader does not hold is lent for the delivery.
    rec.events.clear();
    auto foreign = TXmlHelper::CreateFromString("<m><data name=\"lent\"><k>v</k></data></m>");
    std::string nameDuringDelivery;
    // The listener looks at the node while the event is being delivered, the one time a lent node
    // can be read. It captures a local by reference, so it must be unregistered before this scope
    // ends.
    auto link = TEventManager::GetInstance().registerListenerFunction(
        "RegistryLoader.onLoadResourceFromXML", [&](const TEventPtr& e) {
            auto node = std::dynamic_pointer_cast<TXmlNodeObject>(e->GetData()->Get("xmlNode"));
            nameDuringDelivery = node && node->node ? TXmlHelper::GetNodeName(node->node) : "";
            return 1;
        });
    TRegistryLoader loader;
    loader.LoadSingleResourceFromXML(TXmlHelper::GetNodeChildElements(foreign->GetRootNode())[0], 1);
    TEventManager::GetInstance().unregisterListenersByLinks({link});
    // Frees the test's hold on the document before the kept event is examined, the situation in
    // which a stale pointer would do harm.
    foreign.reset();
    EXPECT_EQ(nameDuringDelivery, "data");
    ASSERT_EQ(rec.events.size(), 1u);
    auto kept = std::dynamic_pointer_cast<TXmlNodeObject>(rec.events[0].data->Get("xmlNode"));
    ASSERT_NE(kept, nullptr);
    // The wrapper object survives in the event but its pointer has been cleared, so late readers
    // must test it for null.
    EXPECT_EQ(kept->node, nullptr);
    // The loaded values don't depend on the document and remain readable after it is released.
    EXPECT_EQ(GetDataFromRegistry("lent")->GetString("k"), "v");
}
