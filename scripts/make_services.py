#!/usr/bin/env python3
"""Writes the ServicesDemo scene and the house-ad panels AdService shows
(templates/ui/HouseAds.json and one template per panel), from the UI kit and the theme.
AdService loads templates/ui/HouseAds at run time; scripts and tests click its buttons as
"<AdService object>/AdCanvas/Interstitial/Close", so the names here are fixed."""
import scenekit as sk

ui = sk.ui
out = None  # the sk.Output of this run
t = sk.theme()


def close_button(caption="X", width=None, font="message"):
    side = t.space("touchTarget")
    return ui.text_button("Close", caption, where=sk.pin("top-right", (width or side, side), (20, 20)),
                          font=font, face="lightFace", text_color="textOnLight")


def banner(name, caption, font, where):
    return ui.panel(name, [ui.label("Label", font, caption)], where=where, backdrop="bannerFace")


def full_ad(name, backdrop, kind, title, countdown, close, title_at=(0, 60), **ad):
    p = ui.panel(name, [ui.label("Title", "headline", title, where=sk.centered((900, 120), title_at)),
                        countdown, close], backdrop=backdrop)
    p.with_component(sk.comp("HouseAd", kind=kind, **ad))
    return p


def notice(name, caption, font):
    return ui.panel(name, [ui.label("Label", font, caption, where=sk.centered((900, 100)))],
                    backdrop="notice")


def snow_track():
    """The track the interstitial promotes: the first snow track of the list (else the first
    track), so the ad never names a track the garage does not have."""
    tracks = sk.content.tracks()
    snow = [tr for tr in tracks if tr["terrain"].get("surface") == "Snow"]
    return (snow or tracks)[0]["name"]


PANELS = {
    # The top band is the banner's own: screens that keep clear of it lay out below it.
    "HouseAdTopBanner": banner("TopBanner", "Gritline Pro: no ads, all tracks", "body",
                               sk.stretch_band("top", 90)).with_component(sk.comp("ScreenInset")),
    "HouseAdLargeBanner": banner("LargeBanner", "Gritline Pro: race without ads", "lead",
                                 sk.pin("bottom", (640, 200))),
    "HouseAdInterstitial": full_ad(
        "Interstitial", "interstitialBackdrop", "Interstitial",
        "Snow tracks are here: race the %s" % snow_track(),
        ui.label("Countdown", "caption", where=sk.pin("top-right", (220, 60), (40 + t.space("touchTarget"), 20))),
        close_button(), closeDelay=3),
    "HouseAdRewardVideo": full_ad(
        "RewardVideo", "rewardBackdrop", "RewardVideo", "Watch to the end for your reward",
        ui.label("Countdown", "heading", where=sk.centered((400, 80), (0, -60))),
        close_button(), videoLength=10),
    "HouseAdAppOpen": full_ad(
        "AppOpen", "appOpenBackdrop", "AppOpen", "Welcome back to Gritline",
        ui.label("Countdown", "caption", where=sk.centered((400, 60), (0, -80))),
        close_button("Continue", 200, "emphasis"), title_at=(0, 0)),
    "HouseAdBreakNotice": notice("AdBreakNotice", "Ad break", "hero"),
    "HouseAdRewardNotice": notice("RewardNotice", "Your reward video is about to start", "heading"),
}


def main():
    global out
    out = sk.Output.from_args()
    # Panels start hidden; AdService shows the one it plays.
    ads = sk.template(ui.canvas("AdCanvas", sorting_order=1000, rect_transform=True))
    for file, tree in PANELS.items():
        out.write("templates/ui/%s.json" % file, sk.template(tree))
        inst = sk.Instance(tree.name, "templates/ui/" + file, source=tree, active=False)
        ads.children.append(inst)
        inst.parent = ads
    # One state per panel, so the layout test tries each ad on its own.
    ads.with_component(sk.comp("ScreenStates", states=[{"name": tree.name, "show": [tree.name]}
                                                       for tree in PANELS.values()]))
    out.write("templates/ui/HouseAds.json", ads)

    # The services demo: coins, a reward-video offer and two interstitial buttons.
    scene = sk.Scene("ServicesDemo")
    scene.add(sk.Node("Ads", [sk.comp("AdService")]))
    events = scene.add(sk.Node("Events", [sk.comp("events_manager")]))
    demo = scene.add(sk.Node("Demo", [sk.comp("ServicesDemo", remoteKey="grivato_int_ad_mode")]))
    canvas = scene.add(ui.canvas("Canvas", rect_transform=True))
    coins = canvas.add(ui.label("Coins", "heading", "0", "MiddleLeft",
                                where=sk.pin("top-left", (300, 60), (30, 120))))
    demo.with_component(sk.comp("RewardManager", _ID=0, coinText=coins.ref("Text")))
    reward_panel = canvas.add(sk.Node("RewardPanel", [sk.centered((600, 140), (0, 80))]))
    reward_panel.with_component(sk.comp("RewaredAdsEvents", onRewarded=[
        demo.call("RewardManager", "OnEndRewardedAds")]))
    reward_button = reward_panel.add(ui.text_button(
        "RewardButton", "Watch a video: +500",
        [reward_panel.call("RewaredAdsEvents", "ShowRewardedAd"),
         events.call("events_manager", "car_rewrd_ad", 0)],
        sk.centered((520, 110)), "message", face="rewardFace", text_color="textOnLight"))
    reward_button.with_component(sk.comp("IdSetter", ID=0))
    canvas.add(ui.text_button("InterstitialButton", "Interstitial",
                              [demo.call("ServicesDemo", "ShowInterstitial"),
                               events.call("events_manager", "LvlSelection")],
                              sk.centered((320, 90), (-170, -100)), "lead", face="primaryFace"))
    canvas.add(ui.text_button("GatedInterstitialButton", "Remote-gated interstitial",
                              [demo.call("ServicesDemo", "ShowGatedInterstitial"),
                               events.call("events_manager", "ModeSelection", 0)],
                              sk.centered((320, 90), (170, -100)), "small", face="primaryFace"))
    out.write("scenes/ServicesDemo.scene.json", scene)


if __name__ == "__main__":
    main()
