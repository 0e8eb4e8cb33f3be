// The README's phone picture is what the page shows now, pixel for pixel,
// as the README's check finds for the headless pictures (it needs the site
// and Chromium, so it runs with the web tests).
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const support = require('./support');

test('the README\'s phone picture is the page as it is now', () => {
  const run = spawnSync('python3', [path.join(support.ROOT, 'scripts', 'readme_pictures.py'), '--check-phone'],
                        {encoding: 'utf8', timeout: 240000});
  assert.equal(run.status, 0, run.stderr + run.stdout);
});
