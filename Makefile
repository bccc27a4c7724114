# Kova: `make run` opens the app against a local stand-in service; `make test` runs every test layer.
SHELL := /bin/bash
.DEFAULT_GOAL := help

BUILD := build
NPM_BIN := node_modules/.bin

.PHONY: help bootstrap web lint test test-web run bench

help:
	@echo "make run   - install what is missing, build, start the stand-in service and open Kova"
	@echo "make test  - install what is missing, build and run every test layer"

bootstrap:
	@scripts/bootstrap.sh

web: bootstrap
	$(NPM_BIN)/vite build --config apps/web/vite.config.ts --logLevel warn

lint: bootstrap
	$(NPM_BIN)/tsc -p apps/web/tsconfig.json
	$(NPM_BIN)/eslint apps/web

test-web: bootstrap
	$(NPM_BIN)/vitest run --config apps/web/vite.config.ts

test: lint test-web
