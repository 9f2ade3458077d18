#!/usr/bin/env python3
"""Writes the build list, assets/build.json, whose positions are the scenes' build numbers: the
start-up scenes first (the game loads some of them by number, so they keep 0 to 4), the career's
screens and level, a race scene for every track of assets/content/tracks.json in the garage's
order, and the test and sample scenes last. Also holds the game's identity, which the settings
panel's links read."""
import json

import scenekit as sk

IDENTITY = {"identifier": "com.gritline.offroad", "developerName": "Gritline Games",
            "privacyPolicy": "https://gritline.app/privacy"}
# Build 0 starts the game; the intro ends at build 4, which loads build 3, the garage.
START_UP = ["SplashScreen", "AdsInitialization", "IntroCutScene", "MainMenu", "LoadingScreen"]
CAREER = ["ModeSelection", "challengeModeSelection", "LevelSelection", "GamePlay"]
TEST_SCENES = ["DirtTestTrack", "SampleTour", "SampleEnd", "ServicesDemo"]


def scenes():
    return START_UP + CAREER + [t["scene"] for t in sk.content.tracks()] + TEST_SCENES


def main():
    out = sk.Output.from_args()
    listed = scenes()
    twice = sorted({s for s in listed if listed.count(s) > 1})
    if twice:
        raise SystemExit("the build list would hold %s twice" % ", ".join(twice))
    out.write_text("build.json", json.dumps(dict(IDENTITY, scenes=listed), indent=2) + "\n")


if __name__ == "__main__":
    main()
