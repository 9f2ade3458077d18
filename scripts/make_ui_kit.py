#!/usr/bin/env python3
"""Writes the UI kit: one template per widget kind under assets/templates/ui/, each built by
scenekit's widget helpers from the theme (scenekit/kit.py lists them), for screens to instance
and override. (First of the generators scripts/build_assets runs: it reads only the theme.)"""
import scenekit as sk

out = None  # the sk.Output of this run

ui = sk.ui


def main():
    global out
    out = sk.Output.from_args()
    for name in sk.kit.KIT:
        out.write("templates/ui/%s.json" % name, sk.template(sk.kit.tree(name)))


if __name__ == "__main__":
    main()
