// SPDX-License-Identifier: GPL-3.0-or-later
// axe-core in the page under test, with the WCAG 2.1 A and AA rules and the
// region rule: one check for every state the page's tests look at.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";

const AxeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

export async function assertNoAxeViolations(page, state) {
  await page.evaluate((source) => {
    if (window.axe) return;
    const s = document.createElement("script");   // inline: the page's policy allows it
    s.textContent = source;
    document.head.appendChild(s);
  }, AxeSource);
  const found = await page.evaluate(async () => {
    const wcag = await window.axe.run(document, { runOnly: { type: "tag",
      values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] }, resultTypes: ["violations"] });
    const region = await window.axe.run(document, { runOnly: { type: "rule", values: ["region"] },
                                                    resultTypes: ["violations"] });
    return [...wcag.violations, ...region.violations]
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
  assert.deepEqual(found, [], `axe in ${state}`);
}
