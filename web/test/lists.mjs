// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing lists compared item by item, as the page's tests and its photo
// tests compare the page's lists with the native build's.
import assert from "node:assert/strict";

// How far a point may stand from the native one: the 128-bit arithmetic of
// the browser build against the 80-bit of the desktop, rounded to pixels.
export const PointTolerance = 1;

// Two values alike: kinds, texts, colours and sizes equal, numbers within
// tolerance, and not one field or element more or less.
export function near(a, b, where, tolerance) {
  if (typeof a === "number" && typeof b === "number") {
    assert.ok(Math.abs(a - b) <= tolerance, `${where}: ${a} against ${b}`);
  } else if (Array.isArray(a) && Array.isArray(b)) {
    assert.equal(a.length, b.length, `${where}: length`);
    a.forEach((x, k) => near(x, b[k], `${where}[${k}]`, tolerance));
  } else if (a && typeof a === "object" && b && typeof b === "object") {
    assert.deepEqual(Object.keys(a).sort(), Object.keys(b).sort(), `${where}: fields`);
    for (const key of Object.keys(a)) near(a[key], b[key], `${where}.${key}`, tolerance);
  } else {
    assert.equal(a, b, where);
  }
}

// Two drawing lists: the same size and the same items, the first that
// differs named with its number and kind.
export function assertSameList(actual, expected, what, tolerance = PointTolerance) {
  assert.equal(actual.width, expected.width, `${what}: width`);
  assert.equal(actual.height, expected.height, `${what}: height`);
  const a = actual.items;
  const e = expected.items;
  for (let i = 0; i < Math.min(a.length, e.length); i++) near(a[i], e[i], `${what} item ${i} (${a[i].kind})`, tolerance);
  assert.equal(a.length, e.length, `${what}: items`);
}
